#pragma once
// Tuning of the split boss's pieces (Duotsu): each piece reads it once, at its set-up.
#include <string>

#include "engine/data/Asset.h"

namespace dl {

class DuotsuSettingsSO : public Asset {
 public:
  float speed = 0;          // world units per second
  float rotationSpeed = 0;  // turn blend
  std::string toString() const override;
};

}  // namespace dl
