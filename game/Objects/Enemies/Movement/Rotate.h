#pragma once
// Spins a decoration about the vertical axis at 100 degrees a second. The play plane is flat, so the
// turn about y is shown as the x scale following cos(y) (and a turn about x as the y scale following
// cos(x)); z is the ordinary rotation in the plane.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class Rotate : public Component {
 public:
  static constexpr float kDegreesPerSecond = 100;
  Vec3 angle{};  // Euler angles, degrees

 protected:
  void onStart() override;
  void update() override;

 private:
  Vec3 baseScale_{1, 1, 1};
};

}  // namespace dl
