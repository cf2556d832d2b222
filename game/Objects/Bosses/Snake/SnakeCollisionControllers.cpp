/*
 * Judges from the direction of an attack whether a strike on a body part or on the head counts.
 * Both controllers find their components in onCreate and answer Nothing for a dead target,
 * Collision for a blocked strike and SuccesfullHit for a good one. What they judge by is set
 * elsewhere: the part's attack window, or the head's bossState. OnDeath makes no check of its own;
 * it tints the shape, raises OnSuccesfulHit and passes the death to the DeathController.
 */
#include "game/Objects/Bosses/Snake/SnakeCollisionControllers.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/ShapeRenderer.h"
#include "game/Objects/Bosses/Snake/SnakeBodyController.h"
#include "game/Objects/Bosses/Snake/SnakeBossAttackStatusController.h"
#include "game/Objects/Bosses/Snake/SnakeHeadController.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

namespace {
// Degrees between two plane vectors (0 when either is zero).
float angleBetween(Vec2 a, Vec2 b) {
  const float la = a.length(), lb = b.length();
  if (la < 1e-6f || lb < 1e-6f) return 0;
  float c = Vec2::dot(a, b) / (la * lb);
  // Rounding can push the cosine slightly past 1 or -1, where acos gives NaN.
  c = c < -1 ? -1 : (c > 1 ? 1 : c);
  return std::acos(c) * 57.29578f;
}
void tintRed(ShapeRenderer* r) {
  if (r) r->fillColor = Color{1, 0.15f, 0.2f, 1};
}
}  // namespace

void SnakeBossBodyCollisionController::onCreate() {
  if (!snakeBody.get()) snakeBody.reset(getComponent<SnakeBodyController>());
  if (!snakeBossAttackStatusController.get())
    snakeBossAttackStatusController.reset(getComponent<SnakeBossAttackStatusController>());
  if (!deathController.get()) deathController.reset(getComponent<DeathController>());
}

CollisionResult SnakeBossBodyCollisionController::CalculateCollision(Vec3, Vec3 movementDirection, Entity*, bool) {
  SnakeBodyController* body = snakeBody.get();
  if (!body || !body->isAlive) return CollisionResult::Nothing;
  SnakeBossAttackStatusController* status = snakeBossAttackStatusController.get();
  if (!status || !status->isAttackable) return CollisionResult::Collision;
  const Vec3 d = body->dir;
  // Reversed, so that f points back to where the strike came from and can be compared with the
  // part's sides.
  const Vec2 f{-movementDirection.x, -movementDirection.y};
  // The two vectors are dir turned a quarter each way. With dir (0, 1) they are (1, 0) and (-1,
  // 0): a strike moving (-1, 0) is at 0 degrees to the first and hits, while one moving (0, -1) is
  // at 90 to both and is blocked for limits up to 90.
  if (angleBetween(f, {d.y, -d.x}) < minAngleForHit || angleBetween(f, {-d.y, d.x}) < minAngleForHit)
    return CollisionResult::SuccesfullHit;
  return CollisionResult::Collision;
}

void SnakeBossBodyCollisionController::OnDeath(Entity* hitBy) {
  tintRed(bodyRend.get());
  OnSuccesfulHit.invoke();
  if (DeathController* d = deathController.get()) d->OnDeath(hitBy);
}

void SnakeHeadCollisionController::onCreate() {
  if (!snakeHead.get()) snakeHead.reset(getComponent<SnakeHeadController>());
  if (!deathController.get()) deathController.reset(getComponent<DeathController>());
}

CollisionResult SnakeHeadCollisionController::CalculateCollision(Vec3, Vec3 movementDirection, Entity*, bool) {
  SnakeHeadController* head = snakeHead.get();
  if (!head || head->bossState == SnakeBossState::Dead) return CollisionResult::Nothing;
  if (head->bossState == SnakeBossState::Normal) return CollisionResult::Collision;
  const float a = angleBetween(movementDirection.xy(), head->direction.xy());
  // The movement isn't reversed here: with a head direction of (0, 1), a strike moving (0, -1)
  // gives 180 degrees, while one coming from behind gives 0 and is blocked.
  return a > minAngleForHit ? CollisionResult::SuccesfullHit : CollisionResult::Collision;
}

void SnakeHeadCollisionController::OnDeath(Entity* hitBy) {
  tintRed(bodyRend.get());
  OnSuccesfulHit.invoke();
  if (DeathController* d = deathController.get()) d->OnDeath(hitBy);
}

DL_REGISTER_TYPE(SnakeBossBodyCollisionController, AttackCollisionController) {
  t.field("minAngleForHit", &SnakeBossBodyCollisionController::minAngleForHit);
  t.field("OnSuccesfulHit", &SnakeBossBodyCollisionController::OnSuccesfulHit);
  t.field("bodyRend", &SnakeBossBodyCollisionController::bodyRend);
}

DL_REGISTER_TYPE(SnakeHeadCollisionController, AttackCollisionController) {
  t.field("minAngleForHit", &SnakeHeadCollisionController::minAngleForHit);
  t.field("OnSuccesfulHit", &SnakeHeadCollisionController::OnSuccesfulHit);
  t.field("bodyRend", &SnakeHeadCollisionController::bodyRend);
}

}  // namespace dl
