#pragma once
// Records the entity's position when created and then once every `waitTimeBetweenRecordings` seconds
// of scaled time. The list only grows.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class HeadPositionRecorder : public Component {
 public:
  std::vector<Vec3> headPositions;
  float waitTimeBetweenRecordings = 1;
  float timer = 0;

  // The recording at `index`; an index at or beyond the end gives the last one, a negative one the
  // first, and with nothing recorded yet the entity's current position.
  Vec3 GetPositionAt(int index) const;

 protected:
  void onCreate() override;
  void update() override;
};

}  // namespace dl
