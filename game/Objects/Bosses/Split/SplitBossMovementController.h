#pragma once
// One piece of the split boss. It glides along its heading, turns off obstacles, and on its death
// tells the handler and, unless it is of the last generation, splits into two smaller pieces that leave
// sideways, perpendicular to its path.
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class DuotsuSettingsSO;
class EyeController;
class SplitBossInstanceHandler;

class SplitBossMovementController : public OrdinaryEnemyMovementController {
 public:
  Handle<EyeController> eyeController;
  DuotsuSettingsSO* duotsuSettings = nullptr;  // speed and turn at set-up (the authored ones when unset)
  TemplateRef bossPrefab;                      // unused at run time: children come from the handler
  float maxSize = 10;
  float speedMultiplier = 1.3f;
  Vec3 currentDirection{};
  Handle<SplitBossInstanceHandler> spawner;
  int splitDepthMax = 2;
  int splitDepth = 0;
  float appearTime = 0.35f;  // a placed piece grows in and is harmless until it has

  Vec3 Direction() const { return direction; }
  void SetDirectionAndLook(Vec3 d);
  void SetMaxSize(float size) { maxSize = size; }
  void SetSplitDepthMax(int depth) { splitDepthMax = depth; }
  float targetScale() const { return maxSize / float(splitDepth + 1); }

  void SetDirection(Vec3 newDirection) override;
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;
  void OnDeath() override;

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  void split();
};

}  // namespace dl
