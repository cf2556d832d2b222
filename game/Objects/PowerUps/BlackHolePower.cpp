/*
 * Runs in two phases that share one trigger collider and one timer: the pull drags caught units in
 * a straight line, then the collapse regrows the collider from zero and kills on contact.
 * PullEnemiesIn has to come first, because ExplodeIntoBlackHole returns unless a pull is running.
 * Enter contacts fill the two lists in the first phase and cause deaths in the second, while
 * update moves the units and scales the hole. powerIsActive is tested only when a pull starts, so
 * deactivating the power midway does not stop the phases.
 */
#include "game/Objects/PowerUps/BlackHolePower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "game/HelperScripts/Presentation/Audio.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

namespace {
// The unit a collider belongs to: the nearest entity up the tree with a DeathController.
Entity* unitOf(Entity* e) {
  for (Entity* cur = e; cur; cur = cur->parent())
    if (cur->getComponent<DeathController>()) return cur;
  // With no DeathController on the way up, the entity itself is returned and its own tag decides
  // in isEnemy.
  return e;
}
bool isEnemy(const Entity* e) { return e && !e->isDestroyed() && e->tag() == "Enemy"; }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
}  // namespace

void BlackHolePower::onStart() {
  enemiesInRaduis.clear();
  enemyStartPos.clear();
  if (!parentTransform.get()) parentTransform.reset(entityPtr());
  if (Entity* v = blackHoleVisual.get()) {
    // The scale is saved before the visual is hidden, because the collapse grows the visual from
    // zero back to it.
    originalScale = v->localScale();
    v->setActive(false);
  }
  if (CircleCollider2D* c = blackHoleCollider.get()) c->setEnabled(false);
}

void BlackHolePower::setField(float radius, bool on) {
  CircleCollider2D* c = blackHoleCollider.get();
  if (!c) return;
  c->radius = radius;
  c->isTrigger = true;
  if (c->enabled() != on) c->setEnabled(on);
  if (on) c->refresh();
}

void BlackHolePower::PullEnemiesIn() {
  if (!powerIsActive) return;
  // The two lists are parallel: entry i of one belongs to entry i of the other, so they are
  // cleared and filled together.
  enemiesInRaduis.clear();
  enemyStartPos.clear();
  pullEnemiesIn = true;
  timer = 0;
  setField(explisionRadius, true);
}

Vec3 BlackHolePower::PullPoint() const {
  const Entity* p = parentTransform.get() ? parentTransform.get() : entityPtr();
  // Rotation is in degrees and zero faces along +x. At (3, 5), rotated 90 with maxPlayerDistance
  // 1, the cosine is about 0 and the sine 1, so the point is (3, 4).
  const float a = p->rotation() * 3.14159265f / 180.0f;
  Vec3 at = p->position();
  return {at.x - std::cos(a) * maxPlayerDistance, at.y - std::sin(a) * maxPlayerDistance, at.z};
}

void BlackHolePower::ExplodeIntoBlackHole() {
  if (!pullEnemiesIn) return;
  isBlackHoleActive = true;
  pullEnemiesIn = false;
  timer = 0;
  // The pull normally leaves the collider enabled, so this only shrinks the radius to zero and
  // refreshes it.
  setField(0, true);
  if (Entity* v = blackHoleVisual.get()) {
    v->setLocalScale({0, 0, originalScale.z});
    v->setActive(true);
  }
  enemiesInRaduis.clear();
  enemyStartPos.clear();
  if (collapseSound)
    if (auto* player = getComponent<SoundEffectPlayer>()) player->PlayEffect(collapseSound);
}

void BlackHolePower::onTriggerEnter(const ContactInfo& contact) {
  CircleCollider2D* field = blackHoleCollider.get();
  // Contacts of the creature's other colliders arrive here too; only those of the field count.
  if (!field || contact.selfCollider != field->physicsId()) return;
  Entity* unit = unitOf(contact.other.get());
  if (!isEnemy(unit)) return;
  if (pullEnemiesIn) {
    // A unit with several colliders can enter more than once. A second entry would add another
    // start position, and the later one would win in update.
    for (const Handle<Entity>& h : enemiesInRaduis)
      if (h.get() == unit) return;
    enemiesInRaduis.emplace_back(unit);
    enemyStartPos.push_back(unit->position());
  }
  if (isBlackHoleActive) {
    DeathController* d = unit->getComponent<DeathController>();
    // A unit that is already dead is neither killed again nor counted twice.
    if (d && d->IsAlive()) {
      d->OnDeath(parentTransform.get() ? parentTransform.get() : entityPtr());
      ++killed;
    }
  }
}

void BlackHolePower::update() {
  const float dt = time().deltaTime;
  if (pullEnemiesIn) {
    // At a pullInSpeed of 75 the timer gains 0.75 per second, so the drag takes about 1.33
    // seconds. After that t stays at 1 and the units are held at the pull point, which is worked
    // out anew each frame and so follows the creature.
    timer += dt * pullInSpeed / 100.0f;
    const float t = std::clamp(timer, 0.0f, 1.0f);
    Vec3 to = PullPoint();
    for (size_t i = 0; i < enemiesInRaduis.size(); ++i) {
      Entity* e = enemiesInRaduis[i].get();
      // Lost units are skipped, not erased, which keeps the indices of both lists matched.
      if (!e || e->isDestroyed()) continue;
      Vec3 at = lerp(enemyStartPos[i], to, t);
      // Depth is not blended: the unit takes the creature's z at once.
      at.z = to.z;
      e->setPosition(at);
    }
  }
  if (isBlackHoleActive) {
    // At a blackHoleSpeed of 100 and an explisionRadius of 2, the radius is 1 after half a second
    // and 2 after one. The clamp then holds it at full size until the timer reaches kHoleEnd.
    timer += dt * blackHoleSpeed / 100.0f;
    const float t = std::clamp(timer, 0.0f, 1.0f);
    if (CircleCollider2D* c = blackHoleCollider.get()) {
      c->radius = explisionRadius * t;
      c->refresh();
    }
    if (Entity* v = blackHoleVisual.get()) v->setLocalScale({originalScale.x * t, originalScale.y * t, originalScale.z});
    if (timer >= kHoleEnd) {
      isBlackHoleActive = false;
      if (Entity* v = blackHoleVisual.get()) v->setActive(false);
      setField(explisionRadius, false);
    }
  }
}

DL_REGISTER_TYPE(BlackHolePower, Component) {
  t.field("powerInfo", &BlackHolePower::powerInfo);
  t.field("rechargeTime", &BlackHolePower::rechargeTime);
  t.field("maxPlayerDistance", &BlackHolePower::maxPlayerDistance);
  t.field("parentTransform", &BlackHolePower::parentTransform);
  t.field("pullInSpeed", &BlackHolePower::pullInSpeed);
  t.field("blackHoleSpeed", &BlackHolePower::blackHoleSpeed);
  t.field("blackHoleVisual", &BlackHolePower::blackHoleVisual);
  t.field("explisionRadius", &BlackHolePower::explisionRadius);
  t.field("blackHoleCollider", &BlackHolePower::blackHoleCollider);
  t.field("collapseSound", &BlackHolePower::collapseSound);
  t.field("powerIsActive", &BlackHolePower::powerIsActive);
  t.field("pullEnemiesIn", &BlackHolePower::pullEnemiesIn);
  t.field("timer", &BlackHolePower::timer);
  t.field("isBlackHoleActive", &BlackHolePower::isBlackHoleActive);
  t.method("PullEnemiesIn", &BlackHolePower::PullEnemiesIn);
  t.method("ExplodeIntoBlackHole", &BlackHolePower::ExplodeIntoBlackHole);
}

}  // namespace dl
