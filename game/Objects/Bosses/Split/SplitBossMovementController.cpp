/*
 * Moves one piece and passes its traits on when it dies. Two headings work together: `direction`
 * is the goal, changed at once by obstacles and callers, while currentDirection trails it and
 * gives the actual motion. onCreate finds the handler above the piece, onStart grows it to full
 * size, and OnDeath splits it and reports to the handler. The handler creates the children, and
 * split() then overwrites what their own Setup chose.
 */
#include "game/Objects/Bosses/Split/SplitBossMovementController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "game/Objects/Bosses/Split/SplitBossInstanceHandler.h"
#include "game/Objects/Enemies/Movement/EyeController.h"
#include "game/Objects/Enemies/Tuning/DuotsuSettingsSO.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

void SplitBossMovementController::onCreate() {
  Entity* up = entity().parent();
  // The search starts at the parent because pieces are created under the handler's entity. Without
  // a handler the piece still moves, but OnDeath neither splits nor reports.
  SplitBossInstanceHandler* handler = up ? up->getComponentInParent<SplitBossInstanceHandler>() : nullptr;
  spawner.reset(handler);
  if (!handler) log::error("No Spawner was found, please add one to the scene");
  Setup();
}

void SplitBossMovementController::Setup() {
  Vec3 heading = randomizeDirection ? startingHeading() : Vec3{Vec2{0, 1}.rotated(entity().rotation())};
  currentDirection = heading;
  // The asset replaces speed and turn together, and only when its speed is positive; otherwise
  // both keep their authored values.
  if (duotsuSettings && duotsuSettings->speed > 0) {
    speed = duotsuSettings->speed;
    rotationSpeed = duotsuSettings->rotationSpeed;
  }
  commonSetup(heading);
  if (EyeController* eyes = eyeController.get()) eyes->LookInDirection(heading);
}

void SplitBossMovementController::onStart() {
  Entity* e = entityPtr();
  // The scale is maxSize / (splitDepth + 1): a maxSize of 3 gives 3, 1.5, 1 and 0.75 for depths 0
  // to 3. Growth starts at a fifth of that.
  const float s = targetScale();
  entity().setRotation(headingDegrees(direction));
  // Grows in; harmless and still until it has (the DeathController's SetAlive).
  e->setLocalScale(Vec3{s, s, s} * 0.2f);
  Handle<SplitBossMovementController> self(this);
  Engine::current().system<TweenEngine>()
      .toVec3([e] { return e->localScale(); }, [e](Vec3 v) { e->setLocalScale(v); }, Vec3{s, s, s}, appearTime)
      .setEase(Ease::OutBack)
      .setTarget(e->lifetime())
      .onComplete([self] {
        SplitBossMovementController* me = self.get();
        if (!me) return;
        if (DeathController* d = me->deathController.get(); d && !d->deathAnnounced()) d->SetAlive(true);
      });
}

void SplitBossMovementController::SetDirectionAndLook(Vec3 d) {
  direction = Vec3{d.x, d.y, 0}.normalized();
  if (EyeController* eyes = eyeController.get()) eyes->LookInDirection(direction);
}

void SplitBossMovementController::MoveUpdate() {
  const float r = ratio();
  const float dt = stepTime();
  // The blend is small, 2% of the gap for a 0.02 s step, so the path curves instead of snapping.
  // The result is not renormalised, so a piece that reverses slows down on the way round.
  currentDirection = Vec3::lerp(currentDirection, direction, clamp01(dt));
  advance(currentDirection * (speed * r), r * rotationSpeed, headingDegrees(direction));
}

// The piece leaves straight along the surface normal, whatever angle it came in at.
void SplitBossMovementController::OnHitObstacle(Vec3 normal) { SetDirectionAndLook(normal); }
void SplitBossMovementController::SetDirection(Vec3 d) { SetDirectionAndLook(d); }

void SplitBossMovementController::OnDeath() {
  SplitBossInstanceHandler* handler = spawner.get();
  if (!handler) return;
  // Splitting comes first: the handler's check for living pieces must see the new children, or the
  // fight would end with this death.
  if (splitDepthMax > splitDepth) split();
  handler->OnKilledSplit(splitDepth);
}

void SplitBossMovementController::split() {
  SplitBossInstanceHandler* handler = spawner.get();
  Vec3 h = direction.normalized();
  // For a path of (0, 1) these are (-1, 0) and (1, 0). If just one child finds room, it takes the
  // first.
  const Vec3 headings[2] = {Vec3{-h.y, h.x, 0}, Vec3{h.y, -h.x, 0}};
  auto children = handler->SpawnMultiple(2, entity().position());
  for (size_t i = 0; i < children.size() && i < 2; ++i) {
    SplitBossMovementController* c = children[i];
    // The gain compounds: with a multiplier of 1.3, grandchildren move at 1.69 times the first
    // speed. maxSize is passed on unchanged, as the greater depth already shrinks the child.
    c->speed = speed * speedMultiplier;
    c->rotationSpeed = rotationSpeed;
    c->maxSize = maxSize;
    c->splitDepth = splitDepth + 1;
    c->splitDepthMax = splitDepthMax;
    // Set directly as well, so the child leaves sideways at once instead of curving out of its
    // Setup heading.
    c->currentDirection = headings[i];
    c->SetDirectionAndLook(headings[i]);
  }
  if (children.size() < 2)
    log::info("{}: only {} of 2 pieces found room", entity().path(), children.size());
}

DL_REGISTER_TYPE(SplitBossMovementController, OrdinaryEnemyMovementController) {
  t.field("eyeController", &SplitBossMovementController::eyeController);
  t.field("duotsuSettings", &SplitBossMovementController::duotsuSettings);
  t.field("speed", &SplitBossMovementController::speed);
  t.field("rotationSpeed", &SplitBossMovementController::rotationSpeed);
  t.field("bossPrefab", &SplitBossMovementController::bossPrefab);
  t.field("maxSize", &SplitBossMovementController::maxSize);
  t.field("speedMultiplier", &SplitBossMovementController::speedMultiplier);
  t.field("currentDirection", &SplitBossMovementController::currentDirection);
  t.field("splitDepthMax", &SplitBossMovementController::splitDepthMax);
  t.field("splitDepth", &SplitBossMovementController::splitDepth);
  t.field("appearTime", &SplitBossMovementController::appearTime);
  t.method("SetMaxSize", &SplitBossMovementController::SetMaxSize);
  t.method("SetSplitDepthMax", &SplitBossMovementController::SetSplitDepthMax);
}

}  // namespace dl
