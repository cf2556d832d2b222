#pragma once
// Tuning of the single-direction enemy (Dotsu): read by its movement controller every step, so a
// change from the configuration source reaches enemies already in the arena.
#include <string>

#include "engine/data/Asset.h"

namespace dl {

class DutsoSettingsSO : public Asset {
 public:
  float speed = 3;             // world units per second
  float rotationSpeed = 0.3f;  // turn blend per second
  std::string toString() const override;
};

}  // namespace dl
