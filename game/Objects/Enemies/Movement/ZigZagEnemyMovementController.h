#pragma once
// Weaves along its heading: a sideways swing of cos(phase) x amplitude is added to the heading (the sum
// is not normalized), and the phase advances a fixed number of degrees per step, so the path depends on
// the step rate. Set up again each time it is enabled.
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class ZigZagEnemyMovementController : public OrdinaryEnemyMovementController {
 public:
  float zigZagAmount = 0;       // phase in radians (run-time)
  float zigZagAmplitude = 1;    // sideways weight
  float zigZagSpeed = 1;        // degrees of phase per step
  Vec3 normalToDirection{};     // unit, perpendicular to the heading (run-time)

  void SetDirection(Vec3 newDirection) override;
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;

  // The heading used for motion now: direction + normalToDirection x cos(phase) x amplitude.
  Vec3 weavingHeading() const;

 protected:
  void onEnable() override { Setup(); }

 private:
  void head(Vec3 d);
};

}  // namespace dl
