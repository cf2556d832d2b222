/*
 * Steers a 2D body by one unit heading, `direction`: Setup picks it at random, MoveUpdate travels
 * along it on each fixed step and OnHitObstacle mirrors it at a wall. bossState gates the motion,
 * raising the speed in JustHead and ending it in Dead. Movement goes through the Rigidbody2D when
 * there is one and straight to the entity otherwise.
 */
#include "game/Objects/Bosses/Snake/SnakeHeadController.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/platform/Random.h"
#include "game/HelperScripts/Values/FloatVariable.h"

namespace dl {

DL_ENUM(SnakeBossState, "Normal", "JustHead", "Dead");

void SnakeHeadController::onCreate() {
  if (!objCollider.get()) objCollider.reset(getComponent<Collider2D>());
  Setup();
}

// A random point with its z dropped can land almost on the origin and give no usable heading, so
// points within 0.001 of it are redrawn, up to 16 tries. The first good one returns from inside
// the loop; the unit circle is the fallback.
void SnakeHeadController::Setup() {
  rb.reset(getComponent<Rigidbody2D>());
  for (int i = 0; i < 16; ++i) {
    Vec3 p = Engine::current().system<Random>().insideUnitSphere();
    p.z = 0;
    if (p.sqrLength() > 1e-6f) { direction = p.normalized(); return; }
  }
  direction = Vec3{Engine::current().system<Random>().onUnitCircle()};
}

float SnakeHeadController::ratio() const {
  return planningMovementSpeedMultiplier ? planningMovementSpeedMultiplier->value : 1.0f;
}

// A number outside 0 to 2 leaves the state as it was, so the cast cannot yield a value without an
// enumerator.
void SnakeHeadController::SetStateToInt(int next) {
  if (next < 0 || next > 2) {
    log::warn("{}: no snake state {}", entityName(), next);
    return;
  }
  bossState = static_cast<SnakeBossState>(next);
}

void SnakeHeadController::MoveUpdate() {
  if (bossState == SnakeBossState::Dead) return;
  const float r = ratio();
  const float dt = time().fixedDeltaTime;
  const float base = movementSpeed ? movementSpeed->value : fallbackSpeed;
  // With the fallback speed 1.5 and a multiplier of 2, a lone head gets s = 3; a step of 0.02 s at
  // ratio 1 then moves it 0.06 units. A ratio of 0 stops both travel and turning.
  const float s = base * (bossState == SnakeBossState::JustHead ? speedBoostMultiplier : 1.0f);
  Entity& e = entity();
  Vec3 pos = e.position();
  Vec2 next{pos.x + direction.x * s * dt * r, pos.y + direction.y * s * dt * r};
  float turned = lerpAngleDegrees(e.rotation(), headingDegrees(direction), clamp01((dt + rotationSpeed) * r));
  if (Rigidbody2D* body = rb.get()) {
    body->MovePosition(next);
    body->MoveRotation(turned);
  } else {
    e.setPosition({next.x, next.y, pos.z});
    e.setRotation(turned);
  }
}

void SnakeHeadController::OnHitObstacle(Vec3 normal) {
  PhysicsModule* physics = PhysicsModule::get();
  Collider2D* self = objCollider.get();
  if (!physics || !self) return;
  PhysicsHit hit;
  // Only obstacles on the head's own layers turn it: other contacts are ignored.
  if (!physics->colliderCast(*self, direction.xy(), 1, hit, obstacleLayer)) return;
  Vec2 n = Vec2{normal.x, normal.y}.normalized();
  Vec2 h = direction.xy().normalized();
  // A heading of (0.6, 0.8) against a normal of (-1, 0) becomes (-0.6, 0.8). The head is also
  // shifted half a unit along it, here by (-0.3, 0.4), to get it off the wall.
  Vec2 reflected = Vec2::reflect(h, n);
  direction = Vec3{reflected.x, reflected.y, 0};
  Vec3 pos = entity().position();
  Vec2 away{pos.x + reflected.x * 0.5f, pos.y + reflected.y * 0.5f};
  if (Rigidbody2D* body = rb.get()) body->MovePosition(away);
  else entity().setPosition({away.x, away.y, pos.z});
}

void SnakeHeadController::SetDirection(Vec3) {
  log::error("{}: SetDirection is not implemented for SnakeHeadController", entityName());
}

DL_REGISTER_TYPE(SnakeHeadController, EnemyMovementController) {
  t.field("planningMovementSpeedMultiplier", &SnakeHeadController::planningMovementSpeedMultiplier);
  t.field("movementSpeed", &SnakeHeadController::movementSpeed);
  t.field("fallbackSpeed", &SnakeHeadController::fallbackSpeed);
  t.field("rotationSpeed", &SnakeHeadController::rotationSpeed);
  t.field("obstacleLayer", &SnakeHeadController::obstacleLayer);
  t.field("objCollider", &SnakeHeadController::objCollider);
  t.field("bossState", &SnakeHeadController::bossState);
  t.field("speedBoostMultiplier", &SnakeHeadController::speedBoostMultiplier);
  t.method("OnDeath", &SnakeHeadController::OnDeath);
  t.method("SetStateTo", &SnakeHeadController::SetStateToInt);
}

}  // namespace dl
