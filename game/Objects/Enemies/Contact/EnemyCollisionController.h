#pragma once
// The enemy's side of its own contacts: a solid contact with an Obstacle (walls, blocks) becomes an
// OnHitObstacle call on every movement controller of the entity, enabled or not, unless the obstacle's
// layer is in `layersToSkip`. It also holds the entity's DeathController, through which spawners hear
// the enemy's death (LinkToOnDeath). On every enemy, on every spawner entity a level flow places, and
// the base of the bosses' handlers.
//
// When created it makes the enemy not alive: an enemy stays harmless and motionless until its template's
// binding (the end of the appear animation) calls DeathController.SetAlive(true).
//
// `layersToSkip` in scene data: a layer mask (integer), or a list of layer names, or
// {"allExcept": ["Wall", ...]}. The default skips every layer, so an enemy that keeps it never bounces.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"

namespace dl {

class DeathController;
class EnemyMovementController;

class EnemyCollisionController : public Component {
 public:
  std::vector<Handle<EnemyMovementController>> controllers;  // collected when created
  LayerMask layersToSkip = kAllLayers;
  Handle<DeathController> deathController;  // the entity's own, looked up when created

  // Adds `enemyDied` to the DeathController's death callbacks (after the design-time OnDie list). The
  // registration is skipped once `life` (the listener's lifetime token, optional) has expired.
  void LinkToOnDeath(std::function<void()> enemyDied, std::weak_ptr<void> life = {});
  // An obstacle met with `normal` (unit, from the obstacle towards the enemy): every collected movement
  // controller hears OnHitObstacle. Non-obstacles and skipped layers are ignored.
  void OnCollision(Entity* collision, Vec3 normal);

  bool skips(int layer) const { return layer >= 0 && layer < kLayerCount && (layersToSkip >> layer) & 1u; }

 protected:
  void onCreate() override { Setup(); }
  void onContactEnter(const ContactInfo& contact) override;
  // The set-up when created: collects the movers and the DeathController and makes the enemy not alive.
  virtual void Setup();
};

}  // namespace dl
