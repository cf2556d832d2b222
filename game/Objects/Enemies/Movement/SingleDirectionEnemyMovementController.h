#pragma once
// The ordinary enemy: travels straight and bounces. The heading (`direction`) jumps to an obstacle's
// normal at once, while the travelled direction (`currentDirection`) swings toward it by a fixed share
// each step, so the enemy rounds off its bounce; the body already turns toward the new heading.
// Speed and turn rate come from the DutsoSettingsSO tuning asset, read every step.
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class DutsoSettingsSO;
class EyeController;

class SingleDirectionEnemyMovementController : public OrdinaryEnemyMovementController {
 public:
  DutsoSettingsSO* dutsoSettings = nullptr;
  Handle<EyeController> eyeController;
  float directionRotationSpeed = 0.4f;  // blend per step of the travelled direction toward the heading
  Vec3 currentDirection{};              // the travelled direction (run-time)

  void SetDirection(Vec3 newDirection) override;
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;

 protected:
  void onStart() override { Setup(); }

 private:
  void look(Vec3 dir);
};

}  // namespace dl
