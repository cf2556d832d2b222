/*
 * Runs the split boss's fight as the parent entity of its pieces. Setup fixes how many
 * last-generation deaths end it and onStart places the first piece. A dying piece calls
 * SpawnMultiple if it still splits, and then OnKilledSplit to report its death. Because pieces are
 * made as children of this entity, livingPieces() can count the survivors from the hierarchy.
 * Either the full count or an empty field leads to defeat().
 */
#include "game/Objects/Bosses/Split/SplitBossInstanceHandler.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Bosses/Split/SplitBossMovementController.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

namespace {
constexpr int kDefaultSteps = 10;
constexpr float kCrowdRadius = 1;
}  // namespace

void SplitBossInstanceHandler::Setup() {
  EnemyCollisionController::Setup();
  // The clamp keeps the shift below in range. Each split doubles the pieces, so a depth of 3 gives
  // generations of 1, 2, 4 and 8 and the fight needs 8 last kills; a depth of 0 needs 1.
  splitDepthMax = std::clamp(splitDepthMax, 0, 16);
  totalLastChildrenToKill = 1 << splitDepthMax;
  lastChildrenKilled = 0;
  defeated_ = false;
}

// The first piece goes in once the handler's whole entity exists.
void SplitBossInstanceHandler::onStart() {
  Entity* piece = instantiate(splitBossPrefab, entity().position(), entity().rotation(), entityPtr());
  auto* mover = piece ? piece->getComponent<SplitBossMovementController>() : nullptr;
  if (!mover) {
    log::error("{}: the split boss's piece template '{}' gives no SplitBossMovementController", entity().path(),
               splitBossPrefab.name);
    return;
  }
  // The piece's targetScale() divides the size by its depth, so these values must be in place
  // before its onStart uses them.
  mover->SetSplitDepthMax(splitDepthMax);
  mover->SetMaxSize(splitMaxSize);
  mover->splitDepth = 0;
  first_.reset(mover);
}

SplitBossMovementController* SplitBossInstanceHandler::firstPiece() const {
  // The downcast holds because onStart stores nothing but a SplitBossMovementController in first_.
  return static_cast<SplitBossMovementController*>(first_.get());
}

std::vector<SplitBossMovementController*> SplitBossInstanceHandler::SpawnMultiple(int numberToSpawn, Vec3 pos) {
  std::vector<SplitBossMovementController*> placed;
  int steps = numberOfSteps;
  if (steps <= 0) {
    log::warn("{}: numberOfSteps {} is not a count of directions; using {}", entity().path(), steps, kDefaultSteps);
    steps = kDefaultSteps;
  }
  steps = std::min(steps, kMaxSteps);
  PhysicsModule* physics = PhysicsModule::get();
  if (!physics || numberToSpawn <= 0) return placed;

  // First pass: mark the free directions. With 10 steps they lie 36 degrees apart. For each, a ray
  // runs from middleOffset outwards for spawnDistance against the obstacle layers, and the spot at
  // its end must have nothing within kCrowdRadius on any layer.
  const int angleStep = 360 / steps;
  std::array<bool, kMaxSteps> isFree{};
  int freeCount = 0;
  const Vec2 centre = pos.xy();
  for (int i = 0; i < steps; ++i) {
    Vec2 d = Vec2{0, 1}.rotated(float(i * angleStep));
    Vec2 o = centre + d * middleOffset;
    Vec2 p = o + d * spawnDistance;
    PhysicsHit hit;
    bool blocked = physics->raycast(o, d, spawnDistance, hit, obstacleLayers);
    bool crowded = !blocked && physics->overlapCircle(p, kCrowdRadius, hits_, kAllLayers) > 0;
    isFree[i] = !blocked && !crowded;
    if (isFree[i]) ++freeCount;
  }
  if (freeCount == 0) return placed;

  for (int k = 0; k < numberToSpawn; ++k) {
    // Children spread evenly round the ring; from there the search goes on round the ring (wrapping
    // past the last direction) until a free one is met or every direction was looked at.
    int start = int(float(k) / float(numberToSpawn) * float(steps)) % steps;
    int l = -1;
    for (int n = 0; n < steps; ++n) {
      int c = (start + n) % steps;
      if (isFree[c]) { l = c; break; }
    }
    if (l < 0) break;  // the earlier children took every free direction: this one is not placed
    // Both neighbours are given up with the chosen direction so that siblings do not overlap:
    // taking 0 of 10 also closes 9 and 1. Adding steps before subtracting 1 keeps the index from
    // going negative.
    isFree[(l + steps - 1) % steps] = false;
    isFree[l] = false;
    isFree[(l + 1) % steps] = false;
    Vec2 d = Vec2{0, 1}.rotated(float(l * angleStep));
    Vec2 at = centre + d * (middleOffset + spawnDistance);
    Entity* child = instantiate(splitBossPrefab, Vec3{at.x, at.y, pos.z}, 0, entityPtr());
    if (auto* mover = child ? child->getComponent<SplitBossMovementController>() : nullptr) placed.push_back(mover);
  }
  return placed;
}

// The caller must have placed its children already, and must itself count as dead in
// livingPieces(); otherwise the empty-field test below would end the fight too early or miss its
// end.
void SplitBossInstanceHandler::OnKilledSplit(int splitDepth) {
  if (defeated_) return;
  if (splitDepth >= splitDepthMax) {
    lastChildrenKilled += 1;
    if (lastChildrenKilled >= totalLastChildrenToKill) {
      defeat();
      return;
    }
  }
  if (livingPieces() == 0) {
    // A split that could place no child leaves nothing to fight: the count cannot be reached.
    log::info("{}: no piece left to fight; the split boss is beaten", entity().path());
    defeat();
  }
}

int SplitBossInstanceHandler::livingPieces() const {
  int n = 0;
  for (Entity* ch : entity().children()) {
    if (ch->isDestroyed()) continue;
    auto* d = ch->getComponent<DeathController>();
    // A piece that is still growing in counts as living, since the test asks whether its death was
    // announced and not whether it is alive yet.
    if (ch->getComponent<SplitBossMovementController>() && d && !d->deathAnnounced()) ++n;
  }
  return n;
}

void SplitBossInstanceHandler::defeat() {
  if (defeated_) return;
  // Set before SelfDestruct, so a call that comes back here during the handler's own death ends at
  // the guard.
  defeated_ = true;
  if (DeathController* d = deathController.get()) d->SelfDestruct();
}

DL_REGISTER_TYPE(SplitBossInstanceHandler, EnemyCollisionController) {
  t.field("splitBossPrefab", &SplitBossInstanceHandler::splitBossPrefab);
  t.field("spawnDistance", &SplitBossInstanceHandler::spawnDistance);
  t.field("middleOffset", &SplitBossInstanceHandler::middleOffset);
  t.field("splitDepthMax", &SplitBossInstanceHandler::splitDepthMax);
  t.field("splitMaxSize", &SplitBossInstanceHandler::splitMaxSize);
  t.field("lastChildrenKilled", &SplitBossInstanceHandler::lastChildrenKilled);
  t.field("totalLastChildrenToKill", &SplitBossInstanceHandler::totalLastChildrenToKill);
  t.field("obstacleLayers", &SplitBossInstanceHandler::obstacleLayers);
  t.field("numberOfSteps", &SplitBossInstanceHandler::numberOfSteps);
  t.method("OnKilledSplit", &SplitBossInstanceHandler::OnKilledSplit);
}

}  // namespace dl
