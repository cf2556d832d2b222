#pragma once
// Homes in on the creature: every step the heading is pulled toward the path runner's position by
// `turnSpeed` (not scaled by the step or the world speed ratio) and normalized. It destroys itself on
// touching an obstacle. With `onceUpdateSeeking` it keeps the heading it took at set-up.
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class SeekingEnemyMovementController : public OrdinaryEnemyMovementController {
 public:
  // The creature's PlayerStepProgrammerController, found in the scene when the component first runs.
  // Known by its registered name only: the enemies sit below the player's subsystem.
  Handle<Component> player;
  bool onceUpdateSeeking = false;
  float turnSpeed = 1;

  void SetDirection(Vec3 newDirection) override;  // not supported: logs an error, changes nothing
  bool SupportsSetDirection() const override { return false; }
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;
  // For design-time bindings: destroys itself unless `obj` carries the enemy's own tag.
  void OnHitObstacle(Entity* obj);

 protected:
  void onStart() override;

 private:
  void selfDestruct();
  // Unit vector from the enemy toward the creature; zero without a creature.
  Vec3 towardPlayer() const;
};

}  // namespace dl
