#pragma once
// The creature's contact handler as the path runner drives it: every physics step of a run the runner
// hands it the step about to be taken and moves the creature to the override it returns, if any.
#include "engine/core/Callbacks.h"
#include "engine/core/Math.h"

namespace dl {

class IPlayerCollision {
 public:
  virtual ~IPlayerCollision() = default;

  // Called when a crash push-back ends (the run is over).
  virtual CallbackList<>& OnDoneMovement() = 0;
  // `direction`: this step's motion (target - current position). Returns the position to move to
  // instead, or the zero vector for none.
  virtual Vec3 CalculateCollide(Vec3 direction) = 0;
  // hasCrashed = false.
  virtual void ResetVariables() = 0;
  // Finds the global power-up controller.
  virtual void Setup() = 0;
};

}  // namespace dl
