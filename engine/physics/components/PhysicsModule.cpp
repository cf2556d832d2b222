/*
 * Keeps one body per entity that has colliders and translates between entities and the physics
 * world. Components report their changes here, which creates, rebuilds or removes records in
 * bodies_, with order_ giving the walking order. Each step first copies changed transforms into
 * the bodies, then steps the world, which calls back into dispatch() with contacts. Contacts and
 * query hits come back as user ids, and colliders_ turns these into components, dropping those
 * whose collider has gone.
 */
#include "engine/physics/components/PhysicsModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/components/Colliders.h"

namespace dl {

PhysicsModule::PhysicsModule() {
  world_.setContactHandler([this](const ContactReport& r) { dispatch(r); });
}
PhysicsModule::~PhysicsModule() = default;

PhysicsModule* PhysicsModule::get() {
  Engine* e = Engine::currentOrNull();
  return e ? e->module<PhysicsModule>() : nullptr;
}

void PhysicsModule::setLayerNames(const std::vector<std::string>& names) {
  // Names beyond kLayerCount are ignored.
  for (size_t i = 0; i < names.size() && i < static_cast<size_t>(kLayerCount); ++i)
    world_.setLayerName(static_cast<int>(i), names[i]);
}

// ------------------------------------------------------------------ bodies

static Rigidbody2D* activeRigidbodyFor(Entity& e) {
  // The nearest active rigidbody wins, starting with the entity itself. A disabled one is passed
  // over, so the search goes on to its ancestors.
  for (Entity* cur = &e; cur; cur = cur->parent()) {
    auto* rb = cur->getComponent<Rigidbody2D>();
    if (rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

PhysicsModule::BodyRecord& PhysicsModule::recordFor(Entity& e) {
  auto it = bodies_.find(&e);
  if (it != bodies_.end()) return it->second;
  // A new record has no colliders yet, so rebuild() creates just the body here and the caller adds
  // the shape. The pointer put in order_ must be erased together with the map entry.
  BodyRecord& r = bodies_[&e];
  r.entity = &e;
  order_.push_back(&r);
  rebuild(r);
  return r;
}

void PhysicsModule::rebuild(BodyRecord& r) {
  // (Re)creates the body with the type its rigidbody asks for and re-adds every collider.
  for (auto* c : r.colliders) c->collider_ = {};
  // Destroying the body destroys its colliders too, which is why the handles above are cleared
  // without destroying each one.
  if (!r.body.isNull()) world_.destroyBody(r.body);
  r.rigidbody = activeRigidbodyFor(*r.entity);
  r.type = r.rigidbody ? r.rigidbody->bodyType : BodyType::Static;
  BodyDesc d;
  d.type = r.type;
  d.position = r.entity->position().xy();
  d.degrees = r.entity->rotation();
  d.owner = r.entity;
  r.body = world_.createBody(d);
  // Remembering the place the body was created at keeps the next step from moving it there again.
  r.lastPos = d.position;
  r.lastRot = d.degrees;
  r.lastScale = r.entity->lossyScale();
  r.lastLayer = r.entity->layer();
  for (auto* c : r.colliders) addShape(r, *c);
}

void PhysicsModule::reshape(BodyRecord& r) {
  // Same body (no contact churn from a new one), shapes re-fitted to the current scale and layer.
  for (auto* c : r.colliders) {
    if (!c->collider_.isNull()) world_.destroyCollider(c->collider_);
    c->collider_ = {};
  }
  // Recorded so that step() sees no difference next time and does not re-fit the shapes on every
  // step.
  r.lastScale = r.entity->lossyScale();
  r.lastLayer = r.entity->layer();
  for (auto* c : r.colliders) addShape(r, *c);
}

void PhysicsModule::addShape(BodyRecord& r, Collider2D& c) {
  ColliderDesc d;
  d.userId = c.id_;
  // Only the layer given to the world is clamped. The record keeps the raw value, because step()
  // compares it with the entity's raw layer.
  d.layer = std::clamp(r.entity->layer(), 0, kLayerCount - 1);
  d.isTrigger = c.isTrigger;
  Vec3 s = r.entity->lossyScale();
  // A circle cannot be stretched, so it takes the larger absolute scale: radius 0.5 at scale (2,
  // -3) gives k = 3 and a radius of 1.5. The offset keeps the sign, so a mirrored entity mirrors
  // it: offset (1, 1) becomes (2, -3).
  float k = std::max(std::fabs(s.x), std::fabs(s.y));
  d.offset = {c.offset.x * s.x, c.offset.y * s.y};
  if (auto* circle = dynamic_cast<CircleCollider2D*>(&c)) {
    // The lower bound keeps the radius above zero when the radius or the scale is zero.
    c.collider_ = world_.addCircle(r.body, std::max(1e-3f, circle->radius * k), d);
  } else if (auto* box = dynamic_cast<BoxCollider2D*>(&c)) {
    // Sizes are taken as absolute values, since a mirrored scale would otherwise give a negative
    // width or height.
    c.collider_ = world_.addBox(r.body, {std::fabs(box->size.x * s.x), std::fabs(box->size.y * s.y)}, d);
  } else if (auto* edge = dynamic_cast<EdgeCollider2D*>(&c)) {
    std::vector<Vec2> pts;
    pts.reserve(edge->points.size());
    for (auto p : edge->points) pts.push_back({p.x * s.x, p.y * s.y});
    // With too few points the handle stays null, but the collider remains in its record, so a
    // later refresh with enough points can still build it.
    if (pts.size() < (edge->loop ? 3u : 2u)) {
      log::error("Edge collider on {} needs at least {} points", r.entity->path(), edge->loop ? 3 : 2);
      return;
    }
    c.collider_ = world_.addEdges(r.body, pts, edge->loop, d);
  }
}

void PhysicsModule::addCollider(Collider2D& c) {
  // The id is given once and kept when the collider is disabled and enabled again. Counting starts
  // at 1, so 0 means that none has been given yet.
  if (c.id_ == 0) c.id_ = ++nextColliderId_;
  colliders_[c.id_] = &c;
  BodyRecord& r = recordFor(c.entity());
  if (std::find(r.colliders.begin(), r.colliders.end(), &c) == r.colliders.end()) r.colliders.push_back(&c);
  addShape(r, c);
}

void PhysicsModule::removeCollider(Collider2D& c) {
  // Taken out of the id map first, so reports and hits that still carry this id find no component.
  colliders_.erase(c.id_);
  auto it = bodies_.find(c.entityPtr());
  if (it == bodies_.end()) return;
  BodyRecord& r = it->second;
  if (!c.collider_.isNull()) world_.destroyCollider(c.collider_);
  c.collider_ = {};
  std::erase(r.colliders, &c);
  // The last collider takes the body with it. order_ must be cleaned before bodies_, because
  // erasing the map entry destroys the record that r refers to.
  if (r.colliders.empty()) {
    world_.destroyBody(r.body);
    std::erase(order_, &r);
    bodies_.erase(it);
  }
}

void PhysicsModule::refreshCollider(Collider2D& c) {
  auto it = bodies_.find(c.entityPtr());
  if (it == bodies_.end() || std::find(it->second.colliders.begin(), it->second.colliders.end(), &c) ==
                                 it->second.colliders.end())
    return;  // not attached (disabled or inactive): it is built afresh when enabled
  if (!c.collider_.isNull()) world_.destroyCollider(c.collider_);
  c.collider_ = {};
  addShape(it->second, c);
}

void PhysicsModule::rigidbodyChanged(Entity& e) {
  // An entity on its way out only loses its bodies (its colliders leave next): none is rebuilt.
  if (e.isDestroyed()) return;
  // Every body at or below e may change type. Walk in creation order so body ids stay deterministic.
  std::vector<BodyRecord*> affected;
  // Climbs from each body's entity to the root, so a change on e reaches bodies on its
  // descendants. A body with a nearer active rigidbody is rebuilt as well, but finds that same
  // rigidbody again.
  for (BodyRecord* rec : order_) {
    if (rec->entity->isDestroyed()) continue;
    for (Entity* cur = rec->entity; cur; cur = cur->parent())
      if (cur == &e) { affected.push_back(rec); break; }
  }
  for (auto* r : affected) rebuild(*r);
}

// ------------------------------------------------------------------ stepping

void PhysicsModule::attach(Engine& engine) {
  engine.addStage(Stage::PhysicsStep, "physics", [this](Engine& e) { step(e.time().fixedDeltaTime); });
}

void PhysicsModule::step(float dt) {
  for (BodyRecord* rec : order_) {
    BodyRecord& r = *rec;
    Entity* e = r.entity;
    Vec3 s = e->lossyScale();
    // Runs before the move, and uses x and y only, since the z scale has no effect on a shape.
    if (s.x != r.lastScale.x || s.y != r.lastScale.y || e->layer() != r.lastLayer) reshape(r);
    Vec2 p = e->position().xy();
    float rot = e->rotation();
    // These are world values, so moving a parent counts as a change here. Bodies that stayed put
    // cost no call into the world.
    if (p == r.lastPos && rot == r.lastRot) continue;
    // Static geometry that was moved (walls laid out at run time) is teleported; moving bodies are
    // driven there over the step, and their contacts are reported where it leaves them.
    if (r.type == BodyType::Static) world_.setTransform(r.body, p, rot);
    else world_.movePosition(r.body, p, rot);
    r.lastPos = p;
    r.lastRot = rot;
  }
  // The contact handler runs inside this call. The walk over order_ is finished by then, so
  // handlers that add or remove colliders do not disturb it.
  world_.step(dt);
}

Collider2D* PhysicsModule::colliderById(uint64_t id) const {
  auto it = colliders_.find(id);
  return it == colliders_.end() ? nullptr : it->second;
}

// The null check matters: two static bodies both have no rigidbody, and comparing the pointers
// alone would make them parts of one thing and hide their contact.
bool PhysicsModule::sameRigidbody(const Collider2D& a, const Collider2D& b) const {
  auto ia = bodies_.find(a.entityPtr());
  auto ib = bodies_.find(b.entityPtr());
  return ia != bodies_.end() && ib != bodies_.end() && ia->second.rigidbody &&
         ia->second.rigidbody == ib->second.rigidbody;
}

void PhysicsModule::dispatch(const ContactReport& r) {
  // End reports are dropped here, so components only hear of contacts that begin.
  if (r.phase != ContactPhase::Begin) return;
  // Looked up for each report, because a handler that ran earlier in the same step may have
  // removed either collider.
  Collider2D* self = colliderById(r.selfColliderUserId);
  Collider2D* other = colliderById(r.otherColliderUserId);
  if (!self || !other || self->isDestroyed()) return;
  if (sameRigidbody(*self, *other)) return;  // parts of one moving thing do not touch each other
  ContactInfo info;
  info.other = Handle<Entity>(other->entityPtr());
  info.selfCollider = r.selfColliderUserId;
  info.otherCollider = r.otherColliderUserId;
  info.pointCount = r.pointCount;
  info.points[0] = r.points[0];
  info.points[1] = r.points[1];
  // Without a contact point, the receiving entity's position stands in, so info.point is always
  // filled.
  info.point = r.pointCount > 0 ? r.points[0] : self->entity().position().xy();
  info.normal = r.normal;
  info.isTrigger = r.isTrigger;
  auto deliver = [&](Entity& e) {
    // By index, without a copy: a handler may add components (appended, and left for the next
    // contact); removal waits for the safe point, so the slots seen here stay put.
    const size_t n = e.components().size();
    // n is fixed before the loop so that added components are not visited, while the second test
    // guards against a list that has become shorter.
    for (size_t i = 0; i < n && i < e.components().size(); ++i) {
      Component* c = e.components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      c->receiveContact(info);
    }
  };
  Entity& own = self->entity();
  deliver(own);
  // Looked up again only after the first delivery, since its handlers may have removed the record.
  // A rigidbody on the collider's own entity is skipped, as that entity has just received the
  // contact.
  auto it = bodies_.find(&own);
  if (it != bodies_.end() && it->second.rigidbody && it->second.rigidbody->entityPtr() != &own &&
      !it->second.rigidbody->isDestroyed())
    deliver(it->second.rigidbody->entity());
}

// ------------------------------------------------------------------ queries

bool PhysicsModule::toHit(const RaycastHit& raw, PhysicsHit& out) const {
  Collider2D* c = colliderById(raw.colliderUserId);
  // Returns false without touching out, which the list queries rely on to reuse the slot.
  if (!c || c->isDestroyed()) return false;
  out.point = raw.point;
  out.normal = raw.normal;
  out.distance = raw.distance;
  out.fraction = raw.fraction;
  out.collider = c;
  out.entity = c->entityPtr();
  return true;
}

static QueryFilter filterOf(LayerMask mask, bool triggers) {
  QueryFilter f;
  f.mask = mask;
  f.hitTriggers = triggers;
  return f;
}

bool PhysicsModule::raycast(Vec2 o, Vec2 d, float dist, PhysicsHit& hit, LayerMask mask, bool trig) const {
  RaycastHit raw;
  return world_.raycast(o, d, dist, raw, filterOf(mask, trig)) && toHit(raw, hit);
}

int PhysicsModule::raycastAll(Vec2 o, Vec2 d, float dist, std::span<PhysicsHit> hits, LayerMask mask, bool trig) const {
  // The scratch buffer only grows, so it may be longer than hits; the span passed on is cut to the
  // caller's size.
  if (scratch_.size() < hits.size()) scratch_.resize(hits.size());
  int n = world_.raycastAll(o, d, dist, std::span<RaycastHit>(scratch_.data(), hits.size()), filterOf(mask, trig));
  int w = 0;
  // Closes the gaps left by dropped hits and keeps their order. With n = 3 and the second dropped,
  // the third goes into hits[1] and 2 is returned.
  for (int i = 0; i < n; ++i)
    if (toHit(scratch_[i], hits[w])) ++w;
  return w;
}

bool PhysicsModule::circleCast(Vec2 o, float r, Vec2 d, float dist, PhysicsHit& hit, LayerMask mask, bool trig) const {
  RaycastHit raw;
  return world_.circleCast(o, r, d, dist, raw, filterOf(mask, trig)) && toHit(raw, hit);
}

int PhysicsModule::circleCastAll(Vec2 o, float r, Vec2 d, float dist, std::span<PhysicsHit> hits, LayerMask mask,
                                 bool trig) const {
  if (scratch_.size() < hits.size()) scratch_.resize(hits.size());
  int n = world_.circleCastAll(o, r, d, dist, std::span<RaycastHit>(scratch_.data(), hits.size()), filterOf(mask, trig));
  int w = 0;
  for (int i = 0; i < n; ++i)
    if (toHit(scratch_[i], hits[w])) ++w;
  return w;
}

bool PhysicsModule::colliderCast(const Collider2D& c, Vec2 d, float dist, PhysicsHit& hit, LayerMask mask, bool trig) const {
  // A collider that is disabled or whose shape could not be built has nothing to cast, so it
  // reports no hit.
  if (c.collider_.isNull()) return false;
  RaycastHit raw;
  return world_.colliderCast(c.collider_, d, dist, raw, filterOf(mask, trig)) && toHit(raw, hit);
}

int PhysicsModule::overlapCircle(Vec2 centre, float radius, std::span<PhysicsHit> hits, LayerMask mask, bool trig) const {
  if (overlapScratch_.size() < hits.size()) overlapScratch_.resize(hits.size());
  int n = world_.overlapCircle(centre, radius, std::span<OverlapHit>(overlapScratch_.data(), hits.size()), filterOf(mask, trig));
  int w = 0;
  for (int i = 0; i < n; ++i) {
    Collider2D* c = colliderById(overlapScratch_[i].colliderUserId);
    if (!c || c->isDestroyed()) continue;
    // The point is the position of the collider's entity, not the nearest point on its shape; the
    // normal and fraction stay zero.
    hits[w] = PhysicsHit{c->entity().position().xy(), {}, overlapScratch_[i].distance, 0, c, c->entityPtr()};
    ++w;
  }
  return w;
}

}  // namespace dl
