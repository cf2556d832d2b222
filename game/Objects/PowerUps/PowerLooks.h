#pragma once
// How an acting power or booster looks on the creature: PowerLook shows its visual while a flag is set
// (the shield ring of invincibility, the speed streaks) and keeps it turning and pulsing; with no flag
// the visual is always shown (the black hole's swirl).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace dl {

class BoolVariable;

class PowerLook : public Component {
 public:
  BoolVariable* flag = nullptr;
  Handle<Entity> visual;  // default: the first child
  float spinSpeed = 0;    // degrees per second
  float pulse = 0;        // scale swing, a fraction of its size
  float pulseRate = 2;    // swings per second

 protected:
  void onStart() override;
  void update() override;

 private:
  Vec3 baseScale_{1, 1, 1};
  float clock_ = 0;
};

}  // namespace dl
