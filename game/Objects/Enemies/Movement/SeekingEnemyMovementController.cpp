/*
 * Steers an enemy towards the player's path runner and makes it destroy itself on contact. On
 * start it finds the runner, then sets up, since the first heading depends on the runner's
 * position. Each physics step bends the heading a little towards the target and advances along it.
 * Both contact overloads end in selfDestruct, which goes through the DeathController.
 */
#include "game/Objects/Enemies/Movement/SeekingEnemyMovementController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

namespace {
// Matched by registered type name, so this code needs no declaration of the runner's class.
constexpr const char* kPathRunner = "PlayerStepProgrammerController";

// The first active path runner of the open scenes.
Component* findPathRunner(const Engine& engine) {
  auto& reg = TypeRegistry::instance();
  Component* found = nullptr;
  engine.forEachEntity([&](Entity& e) {
    // The walk over entities is not cut short; once a runner is found, the remaining calls return
    // at once.
    if (found || !Engine::isActiveInWorld(e)) return;
    for (auto& c : e.components()) {
      if (c->isDestroyed()) continue;
      const TypeInfo* t = reg.typeOf(*c);
      // isA also accepts types derived from the runner.
      if (t && reg.isA(*t, kPathRunner)) { found = c.get(); return; }
    }
  });
  return found;
}
}  // namespace

void SeekingEnemyMovementController::onStart() {
  // A player already assigned is kept, and the search is skipped.
  if (!player.get()) player.reset(findPathRunner(engine()));
  if (!player.get()) log::warn("Could not find PlayerStepProgrammerController");
  Setup();
}

Vec3 SeekingEnemyMovementController::towardPlayer() const {
  Component* p = player.get();
  // A zero vector means no pull, so MoveUpdate then holds its heading.
  if (!p) return {};
  Vec3 d = p->entity().position() - entity().position();
  return Vec3{d.x, d.y, 0}.normalized();
}

void SeekingEnemyMovementController::Setup() {
  Vec3 heading = towardPlayer();
  // Without a creature to head for (or standing on it) it sets off in some direction rather than none.
  if (heading == Vec3{}) heading = Vec3{Engine::current().system<Random>().onUnitCircle()};
  commonSetup(heading);
}

void SeekingEnemyMovementController::MoveUpdate() {
  // With onceUpdateSeeking set, the heading from Setup is kept and the enemy flies straight on.
  Vec3 pull = onceUpdateSeeking ? Vec3{} : towardPlayer();
  // Pulled exactly backwards the heading is zero for one step, then the pull alone sets it.
  direction = (direction + pull * turnSpeed).normalized();
  float r = ratio();
  // The larger turnSpeed is, the tighter the curve: heading (1, 0), pull (0, 1) and turnSpeed 0.1
  // give (1, 0.1) before normalizing, a turn of about 5.7 degrees per step.
  advance(direction * (r * speed), r * (stepTime() + rotationSpeed), headingDegrees(direction));
}

void SeekingEnemyMovementController::selfDestruct() {
  // Looked up here as well, so a contact that comes before Setup still finds it.
  if (!deathController.get()) deathController.reset(getComponent<DeathController>());
  if (DeathController* d = deathController.get()) d->SelfDestruct();
}

void SeekingEnemyMovementController::OnHitObstacle(Vec3) { selfDestruct(); }

void SeekingEnemyMovementController::OnHitObstacle(Entity* obj) {
  // Entities sharing this enemy's tag are ignored, so its own sort does not set it off.
  if (!obj || obj->tag() == entity().tag()) return;
  selfDestruct();
}

void SeekingEnemyMovementController::SetDirection(Vec3) {
  log::error("{}: SetDirection is not implemented for SeekingEnemyMovementController", entityName());
}

DL_REGISTER_TYPE(SeekingEnemyMovementController, OrdinaryEnemyMovementController) {
  t.field("speed", &SeekingEnemyMovementController::speed);
  t.field("rotationSpeed", &SeekingEnemyMovementController::rotationSpeed);
  t.field("player", &SeekingEnemyMovementController::player);
  t.field("onceUpdateSeeking", &SeekingEnemyMovementController::onceUpdateSeeking);
  t.field("turnSpeed", &SeekingEnemyMovementController::turnSpeed);
  // The cast picks the Entity overload, as the bare name would be ambiguous.
  t.method("OnHitObstacle", static_cast<void (SeekingEnemyMovementController::*)(Entity*)>(
                                &SeekingEnemyMovementController::OnHitObstacle));
}

}  // namespace dl
