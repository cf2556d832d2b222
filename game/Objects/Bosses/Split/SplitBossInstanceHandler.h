#pragma once
// Owns a split-boss fight: places the first piece, places the children of every split on free
// directions around the dying piece, counts the last generation's kills and, when they are all dead,
// dies itself. That death is what the level hears as the boss's defeat.
#include <array>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/Objects/Enemies/Contact/EnemyCollisionController.h"

namespace dl {

class SplitBossMovementController;

class SplitBossInstanceHandler : public EnemyCollisionController {
 public:
  static constexpr int kMaxSteps = 64;  // candidate directions are kept in a fixed buffer

  TemplateRef splitBossPrefab;  // the piece template
  float spawnDistance = 3;
  float middleOffset = 1;
  int splitDepthMax = 3;  // pieces of this depth do not split
  float splitMaxSize = 3;
  int lastChildrenKilled = 0;
  int totalLastChildrenToKill = 0;
  LayerMask obstacleLayers = kAllLayers;
  int numberOfSteps = 10;

  // Places up to `numberToSpawn` pieces around `pos` on free directions; fewer (or none) when the
  // directions are blocked.
  std::vector<SplitBossMovementController*> SpawnMultiple(int numberToSpawn, Vec3 pos);
  void OnKilledSplit(int splitDepth);
  // The first piece placed when created (nullptr when its template could not be copied).
  SplitBossMovementController* firstPiece() const;
  bool defeated() const { return defeated_; }

 protected:
  void Setup() override;
  void onStart() override;

 private:
  void defeat();
  // Living pieces still in the fight (not being destroyed, not dead).
  int livingPieces() const;
  std::array<PhysicsHit, 10> hits_{};
  Handle<Component> first_;
  bool defeated_ = false;
};

}  // namespace dl
