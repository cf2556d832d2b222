#pragma once
// How the path runner (PlayerStepProgrammerController) drives a planner: planning frames while the
// round is in Planning, one position per physics step while it is Moving.
#include "engine/core/Callbacks.h"
#include "engine/core/Math.h"

namespace dl {

class IPlayerPathing {
 public:
  virtual ~IPlayerPathing() = default;

  // Greatest drag length: remaining stamina / stamina per unit.
  virtual float MaxPullDistance() const = 0;
  // The stamina of one planning phase, from the player profile.
  virtual float PlayerStamina() const = 0;
  // Called when the runner has passed the end of the last dash.
  virtual CallbackList<>& OnPathDone() = 0;
  // Called when the chain is launched.
  virtual CallbackList<>& OnLaunchMovement() = 0;

  virtual void Setup() = 0;
  // Forgets the chain and refills stamina.
  virtual void ResetPathing() = 0;
  // Hides both lines; nothing is ready to launch.
  virtual void ResetVariables() = 0;
  virtual bool IsPathDone() const = 0;
  // The runner's next position at `speed` world units per second.
  virtual Vec3 GetFutureStep(float speed) = 0;
  virtual void UpdatePlanning() = 0;
  virtual void UndoLastStep() = 0;
  virtual void LaunchMovement() = 0;
};

}  // namespace dl
