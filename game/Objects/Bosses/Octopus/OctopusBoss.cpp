/*
 * Runs a fight as a cursor over arms and stages, shared by three components. The movement
 * controller wanders between marker points, redraws the arm lines on each update once started, and
 * moves the cursor: it opens one segment, subscribes to that segment's death and steps on from the
 * callback until the body opens. Segments drift around their own start position and take hits
 * after DeactivateShield. The collision controller keeps no fight state; it reads isArmAttackable
 * and the body's shield to judge a strike, and passes deaths to the DeathController.
 */
#include "game/Objects/Bosses/Octopus/OctopusBoss.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "engine/render/LineRenderer.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

namespace {
float ratioOf(const FloatVariable* v) { return v ? v->value : 1.0f; }
// A segment still in the fight: there, not being destroyed, and not dead.
bool segmentLives(Entity* e) {
  // An inactive segment counts as dead even if its DeathController has announced nothing; one
  // without a DeathController counts as living while it stays active.
  if (!e || e->isDestroyed() || !e->activeSelf()) return false;
  DeathController* d = e->getComponentInChildren<DeathController>();
  return !d || !d->deathAnnounced();
}
Vec3 randomPlanar() { return Vec3{Engine::current().system<Random>().onUnitCircle()}; }
}  // namespace

// ------------------------------------------------------------------ segment

void OctopusBossArmController::onCreate() {
  initialPosition = entity().localPosition();
  pickTarget();
}

// Targets lie on a circle of radius maxMovement around the start position, not the current one, so
// the drift can't wander off over time.
void OctopusBossArmController::pickTarget() { target = initialPosition + randomPlanar() * maxMovement; }

void OctopusBossArmController::update() {
  Vec3 local = entity().localPosition();
  Vec3 delta = target - local;
  const float dist = Vec2{delta.x, delta.y}.length();
  Vec3 step = Vec3{delta.x, delta.y, 0}.normalized() * (time().deltaTime * movementSpeed * ratioOf(ratioPlanningAmount));
  entity().setLocalPosition(local + step);
  if (dist < 0.2f) pickTarget();
}

// The tag matters as much as the flag: CalculateCollision below searches for the literal "Enemy",
// so a segment with another openTag is not found by it.
void OctopusBossArmController::DeactivateShield() {
  isArmAttackable = true;
  if (Entity* s = shield.get()) s->setActive(false);
  if (Entity* m = openMark.get()) m->setActive(true);
  entity().setTag(openTag);
}

// ------------------------------------------------------------------ body

bool OctopusBossMovementController::CanBeAttacked() const {
  Entity* s = shield.get();
  return !s || !s->activeSelf();
}

Entity* OctopusBossMovementController::openSegment() const { return bodyOpen_ ? nullptr : open_.get(); }

void OctopusBossMovementController::onStart() {
  deathController.reset(getComponent<DeathController>());
  // Each arm needs its own line. With fewer lines the start ends here: started_ stays false and no
  // segment opens, though MoveUpdate still moves the body.
  if (armLines.size() < arms.size()) {
    log::error("Not enough arm lines");
    return;
  }
  started_ = true;
  redrawArms();
  pickTarget();
  openNext(false);
}

void OctopusBossMovementController::pickTarget() {
  Entity* parent = movementPositionParent.get();
  // Without marker points the old target stays, so the body settles there.
  if (!parent || parent->children().empty()) return;
  const auto& points = parent->children();
  Entity* p = points[size_t(Engine::current().system<Random>().range(0, int(points.size())))];
  target = p->position();
}

void OctopusBossMovementController::redrawArms() {
  for (size_t i = 0; i < armLines.size() && i < arms.size(); ++i) {
    LineRenderer* line = armLines[i].get();
    if (!line) continue;
    // The body, then only the segments still in the fight: a killed one leaves the line.
    std::vector<Vec2> pts{{0, 0}};
    // Segment positions are local and the body is {0, 0}, so the points line up only in the body's
    // own frame. With three segments and the middle one dead, the line runs body, segment 0,
    // segment 2.
    for (auto& h : arms[i].armParts)
      if (Entity* seg = h.get(); segmentLives(seg)) pts.push_back(seg->localPosition().xy());
    line->setPositions(std::span<const Vec2>(pts));
  }
}

void OctopusBossMovementController::MoveUpdate() {
  if (started_) redrawArms();
  Vec3 pos = entity().position();
  Vec3 delta = target - pos;
  const float dist = Vec2{delta.x, delta.y}.length();
  Vec3 step = Vec3{delta.x, delta.y, 0}.normalized() * (time().deltaTime * movementSpeed * ratioOf(ratioPlanningAmount));
  entity().setPosition(pos + step);
  if (dist < 0.2f) pickTarget();
}

void OctopusBossMovementController::GoToNextArm() {
  log::info("Go to next arm");
  openNext(true);
}

void OctopusBossMovementController::openNext(bool advanceFirst) {
  // The link to the previous segment goes first, so that its death can't advance the fight a
  // second time.
  openLink_.reset();
  open_.reset(nullptr);
  if (bodyOpen_) return;
  // At most one pass over every arm and stage: a segment that is missing (an arm shorter than the
  // stage, a lost entity) or already dead counts as killed.
  size_t longest = 0;
  for (auto& a : arms) longest = std::max(longest, a.armParts.size());
  // An upper bound for the loop: 3 arms of 2 segments give 4 * 4 + 2 = 18 tries, while walking
  // from arm 0, stage 1 past stage 0 takes 7.
  const size_t budget = (arms.size() + 1) * (longest + 2) + 2;
  bool advance = advanceFirst;
  for (size_t tries = 0; tries < budget; ++tries) {
    if (advance) {
      // Arms run fastest. With 3 arms, starting at arm 0 and stage 1, the order is (0,1), (1,1),
      // (2,1), then the wrap lowers the stage for (0,0), (1,0), (2,0), and the next wrap gives
      // stage -1.
      currentArmIndex += 1;
      if (currentArmIndex >= int(arms.size())) {
        currentArmIndex = 0;
        currentStageIndex -= 1;
      }
    }
    // Only the first try may look at the current slot, as onStart asks for; later ones must step
    // on or they would test the same slot again.
    advance = true;
    // Has to come before the indexing below, since a negative stage cast to size_t becomes a huge
    // index.
    if (currentStageIndex < 0 || arms.empty()) break;
    if (currentArmIndex < 0 || currentArmIndex >= int(arms.size())) continue;
    auto& parts = arms[size_t(currentArmIndex)].armParts;
    if (currentStageIndex >= int(parts.size())) continue;
    Entity* seg = parts[size_t(currentStageIndex)].get();
    if (!segmentLives(seg)) continue;
    if (auto* arm = seg->getComponent<OctopusBossArmController>()) arm->DeactivateShield();
    DeathController* d = seg->getComponentInChildren<DeathController>();
    if (d) openLink_ = d->OnDieCallbacks.add([this] { GoToNextArm(); }, this, 0, lifetime());
    open_.reset(seg);
    return;
  }
  openBody();
}

void OctopusBossMovementController::openBody() {
  bodyOpen_ = true;
  // The loop can also end with a stage of 0 or more, for example when there are no arms; this
  // makes the index agree with an open body.
  currentStageIndex = std::min(currentStageIndex, -1);
  if (Entity* s = shield.get()) s->setActive(false);
  entity().setTag(openTag);
}

// ------------------------------------------------------------------ verdict

void OctopusBossCollisionController::onCreate() {
  if (!deathController.get()) deathController.reset(getComponent<DeathController>());
  if (!movementController.get()) movementController.reset(getComponent<OctopusBossMovementController>());
}

CollisionResult OctopusBossCollisionController::CalculateCollision(Vec3 position, Vec3, Entity* coll, bool) {
  DeathController* death = deathController.get();
  if (!death || !death->IsAlive()) return CollisionResult::Nothing;
  if (coll) {
    if (auto* seg = coll->getComponent<OctopusBossArmController>(); seg && !seg->isArmAttackable)
      return CollisionResult::Collision;
  }
  // On an entity without an OctopusBossMovementController this check is passed over and the tag
  // search decides.
  if (OctopusBossMovementController* body = movementController.get(); body && !body->CanBeAttacked())
    return CollisionResult::Collision;
  PhysicsModule* physics = PhysicsModule::get();
  if (!physics) return CollisionResult::Nothing;
  int n = physics->overlapCircle({position.x, position.y}, 0.81f, hits_, kAllLayers, true);
  // Neither coll nor the movement direction matters here: an entity with the tag within 0.81 of
  // position makes it a hit.
  for (int i = 0; i < n; ++i)
    if (Entity* e = hits_[size_t(i)].entity; e && !e->isDestroyed() && e->tag() == "Enemy") return CollisionResult::SuccesfullHit;
  return CollisionResult::Nothing;
}

void OctopusBossCollisionController::OnDeath(Entity* hitBy) {
  if (DeathController* d = deathController.get()) d->OnDeath(hitBy);
}


DL_REGISTER_TYPE(OctopusBossArmController, Component) {
  t.field("initialPosition", &OctopusBossArmController::initialPosition);
  t.field("target", &OctopusBossArmController::target);
  t.field("movementSpeed", &OctopusBossArmController::movementSpeed);
  t.field("maxMovement", &OctopusBossArmController::maxMovement);
  t.field("shield", &OctopusBossArmController::shield);
  t.field("openMark", &OctopusBossArmController::openMark);
  t.field("isArmAttackable", &OctopusBossArmController::isArmAttackable);
  t.field("ratioPlanningAmount", &OctopusBossArmController::ratioPlanningAmount);
  t.field("openTag", &OctopusBossArmController::openTag);
  t.method("DeactivateShield", &OctopusBossArmController::DeactivateShield);
}

DL_REGISTER_TYPE(OctopusBossMovementController, EnemyMovementController) {
  t.field("arms", &OctopusBossMovementController::arms);
  t.field("armLines", &OctopusBossMovementController::armLines);
  t.field("target", &OctopusBossMovementController::target);
  t.field("movementSpeed", &OctopusBossMovementController::movementSpeed);
  t.field("currentArmIndex", &OctopusBossMovementController::currentArmIndex);
  t.field("currentStageIndex", &OctopusBossMovementController::currentStageIndex);
  t.field("shield", &OctopusBossMovementController::shield);
  t.field("movementPositionParent", &OctopusBossMovementController::movementPositionParent);
  t.field("ratioPlanningAmount", &OctopusBossMovementController::ratioPlanningAmount);
  t.field("openTag", &OctopusBossMovementController::openTag);
  t.method("GoToNextArm", &OctopusBossMovementController::GoToNextArm);
}

DL_REGISTER_TYPE(OctopusBossCollisionController, AttackCollisionController) {
  t.field("deathController", &OctopusBossCollisionController::deathController);
}

}  // namespace dl
