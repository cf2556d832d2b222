/*
 * Steers a boss that sets off away from the player, makes a quarter turn whenever the player is
 * near, and fires from random shoot points. onStart() finds the player and releases the opening
 * shots, update() runs the shot and turn timers, and MoveUpdate() advances along the heading
 * update() leaves behind. Timers and motion all scale with ratio(), so they slow down together.
 */
#include "game/Objects/Bosses/Movers/SeekingBossMovementController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"

namespace dl {

namespace {
// The first active path runner of the open scenes (known by its registered name: the bosses sit below
// the player's subsystem).
Component* findPathRunner(const Engine& engine) {
  auto& reg = TypeRegistry::instance();
  Component* found = nullptr;
  engine.forEachEntity([&](Entity& e) {
    // The visit cannot be broken off, so once a match is found the remaining entities are skipped
    // here.
    if (found || !Engine::isActiveInWorld(e)) return;
    for (auto& c : e.components()) {
      if (c->isDestroyed()) continue;
      const TypeInfo* t = reg.typeOf(*c);
      if (t && reg.isA(*t, "PlayerStepProgrammerController")) { found = c.get(); return; }
    }
  });
  return found;
}
}  // namespace

void SeekingBossMovementController::onStart() {
  if (!player.get()) player.reset(findPathRunner(engine()));
  if (!player.get()) log::warn("Could not find PlayerStepProgrammerController");
  Setup();
  // A fraction rounds up, so 2.1 asks for 3. The loop below also stops at the last shoot point, so
  // each point releases at most one.
  const int atStart = int(std::ceil(numberOfEnemiesToSpawnAtStart));
  if (atStart > int(shootPositions.size()))
    log::warn("{}: {} projectiles at start but only {} shoot points; releasing {}", entity().path(), atStart,
              shootPositions.size(), shootPositions.size());
  for (int i = 0; i < atStart && i < int(shootPositions.size()); ++i) shootFrom(shootPositions[size_t(i)].get());
}

void SeekingBossMovementController::Setup() {
  Vec3 away{};
  if (Component* p = player.get()) {
    Vec3 d = entity().position() - p->entity().position();
    away = Vec3{d.x, d.y, 0}.normalized();
  }
  // Without a player the heading is still zero and the boss would not move, so a random direction
  // is taken.
  if (away == Vec3{}) away = Vec3{Engine::current().system<Random>().onUnitCircle()};
  commonSetup(away);
}

void SeekingBossMovementController::shootFrom(Entity* point) {
  if (!point) return;
  instantiate(bulletsToSpawn, point->position(), 0, nullptr);
}

void SeekingBossMovementController::update() {
  const float r = ratio();
  const float dt = time().deltaTime;
  // Ending the cooldown and firing are branches of one chain, so the next shot comes a frame after
  // the timer runs out.
  if (hasShot) {
    shootTimer -= dt * r;
    if (shootTimer < 0) hasShot = false;
  } else if (!shootPositions.empty()) {
    shootFrom(shootPositions[size_t(Engine::current().system<Random>().range(0, int(shootPositions.size())))].get());
    // The cooldown starts even if the chosen point is gone and shootFrom() released nothing.
    hasShot = true;
    shootTimer = timeBetweenShot;
  } else if (!warnedShootPoints_) {
    warnedShootPoints_ = true;
    log::warn("{}: no shoot points: the seeking boss does not shoot", entity().path());
  }
  if (waitTimer > 0) waitTimer -= dt * r;
  // Tested after the countdown, so a turn can happen on the very frame the wait ends.
  if (waitTimer <= 0) {
    Component* p = player.get();
    if (p && Vec2::distance(p->entity().position().xy(), entity().position().xy()) < isCloseToPlayer) {
      waitTimer = waitForNextTurn;
      // Turns a quarter clockwise: up (0, 1) becomes right (1, 0). If the player stays close,
      // another turn follows after each wait.
      direction = Vec3{direction.y, -direction.x, 0};
    }
  }
}

void SeekingBossMovementController::MoveUpdate() {
  const float r = ratio();
  advance(direction * (r * speed), r * (stepTime() + rotationSpeed), headingDegrees(direction));
}

DL_REGISTER_TYPE(SeekingBossMovementController, OrdinaryEnemyMovementController) {
  t.field("speed", &SeekingBossMovementController::speed);
  t.field("rotationSpeed", &SeekingBossMovementController::rotationSpeed);
  t.field("player", &SeekingBossMovementController::player);
  t.field("isCloseToPlayer", &SeekingBossMovementController::isCloseToPlayer);
  t.field("waitForNextTurn", &SeekingBossMovementController::waitForNextTurn);
  t.field("waitTimer", &SeekingBossMovementController::waitTimer);
  t.field("shootPositions", &SeekingBossMovementController::shootPositions);
  t.field("bulletsToSpawn", &SeekingBossMovementController::bulletsToSpawn);
  t.field("timeBetweenShot", &SeekingBossMovementController::timeBetweenShot);
  t.field("shootTimer", &SeekingBossMovementController::shootTimer);
  t.field("hasShot", &SeekingBossMovementController::hasShot);
  t.field("numberOfEnemiesToSpawnAtStart", &SeekingBossMovementController::numberOfEnemiesToSpawnAtStart);
}

}  // namespace dl
