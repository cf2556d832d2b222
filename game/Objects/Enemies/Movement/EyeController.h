#pragma once
// Turns an enemy's eyes toward where it is heading: LookInDirection sets the target angle; after all
// frame updates the eyes close a fixed share (`lookSpeed`) of the way there, the shorter way round.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class EyeController : public Component {
 public:
  Vec3 lookDirection{};
  float lookAngle = 0;     // degrees, counter-clockwise from +x
  float currentAngle = 0;  // degrees, the eyes' world rotation
  float lookSpeed = 0.1f;  // blend per frame

  void LookInDirection(Vec3 dir);

 protected:
  void lateUpdate() override;

 private:
  bool placed_ = false;
  float placedParentRot_ = 0, placedLocal_ = 0;
};

}  // namespace dl
