/*
 * Walks the parent chain whenever a world position, rotation or scale is read, so nothing needs
 * refreshing when an ancestor moves. Writes go the other way, turning world values into local ones
 * through the parent and raising the version. Activity also depends on the ancestors, so changes
 * to it compare the state before and after and call the engine only when the effective result
 * flips.
 */
#include "engine/core/Entity.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace dl {

Engine& Entity::engineRef() const {
  if (scene_)
    if (Engine* e = scene_->engine()) return *e;
  return Engine::current();
}

bool Entity::activeInHierarchy() const {
  for (const Entity* e = this; e; e = e->parent_)
    if (!e->activeSelf_) return false;
  return !destroyed_;
}

void Entity::setActive(bool on) {
  if (on == activeSelf_) return;
  structureChanged();
  if (!inScene_ || destroyed_) { activeSelf_ = on; return; }
  // Under an inactive ancestor both readings are false, so the flag changes without any engine
  // call.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  bool now = activeInHierarchy();
  if (was && !now) engineRef().deactivateTree(*this);
  if (!was && now) engineRef().activateTree(*this);
}

void Entity::setParent(Entity* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so parenting an entity to itself is refused too.
  for (Entity* p = parent; p; p = p->parent_)
    if (p == this) { log::error("Cannot parent {} under its own child {}", name_, parent->name_); return; }
  // World values are computed through parent_, so they must be read before the link changes.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool was = inScene_ && activeInHierarchy();
  if (parent_) parent_->removeChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  structureChanged();
  // A child lives in its parent's scene: it goes with it when that scene is unloaded.
  if (parent_ && parent_->scene_ && parent_->scene_ != scene_) Scene::adopt(*parent_->scene_, *this);
  if (keepWorldPosition) {
    setPosition(worldPos);
    setRotation(worldRot);
    // World scale 6 under a parent scale of 2 gives local 3. A zero parent axis can't be divided
    // out, so the world value is kept.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  ++version_;
  if (inScene_) {
    // Checked last, so the engine acts on the entity with its new parent and transform in place.
    bool now = activeInHierarchy();
    if (was && !now) engineRef().deactivateTree(*this);
    if (!was && now) engineRef().activateTree(*this);
  }
}

void Entity::removeChild(Entity* c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
  structureChanged();
}

Entity* Entity::findChild(const std::string& path) const {
  if (path.empty()) return const_cast<Entity*>(this);
  // "A/B" splits into "A" and "B"; without a slash the whole text is the head and the empty rest
  // ends the recursion.
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  if (head == ".") return findChild(rest);
  if (head == "..") return parent_ ? parent_->findChild(rest) : nullptr;
  // Only the first live child with this name is followed; a later sibling of the same name isn't
  // tried.
  for (auto* ch : children_)
    if (ch->name_ == head && !ch->destroyed_) return ch->findChild(rest);
  return nullptr;
}

std::string Entity::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Entity* Entity::root() {
  Entity* e = this;
  while (e->parent_) e = e->parent_;
  return e;
}

Vec3 Entity::position() const { return parent_ ? parent_->transformPoint(localPos_) : localPos_; }

void Entity::setPosition(Vec3 world) {
  localPos_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  ++version_;
}

// Angles are summed without wrapping, so 270 under 180 reads 450.
float Entity::rotation() const { return parent_ ? parent_->rotation() + localRot_ : localRot_; }

void Entity::setRotation(float worldDegrees) {
  localRot_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
  ++version_;
}

Vec3 Entity::lossyScale() const {
  return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec2 Entity::right() const { return Vec2{1, 0}.rotated(rotation()); }
Vec2 Entity::up() const { return Vec2{0, 1}.rotated(rotation()); }

// Scales, rotates, then translates: with position (10, 0), rotation 90 and scale 2, local (1, 0)
// becomes (2, 0), (0, 2), then (10, 2).
Vec3 Entity::transformPoint(Vec3 local) const {
  Vec3 s = lossyScale();
  Vec2 p = Vec2{local.x * s.x, local.y * s.y}.rotated(rotation());
  Vec3 o = position();
  return {o.x + p.x, o.y + p.y, o.z + local.z * s.z};
}

// Undoes transformPoint in reverse order; an axis with zero scale yields 0.
Vec3 Entity::inverseTransformPoint(Vec3 world) const {
  Vec3 o = position();
  Vec2 p = Vec2{world.x - o.x, world.y - o.y}.rotated(-rotation());
  Vec3 s = lossyScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(p.x, s.x), div(p.y, s.y), div(world.z - o.z, s.z)};
}

void Entity::attach(std::shared_ptr<Component> c) {
  c->entity_ = this;
  components_.push_back(c);
  componentsChanged();
  if (inScene_ && activeInHierarchy()) {
    // Refers to the component, not the vector slot, so it stays valid if onCreate adds components
    // and the vector reallocates.
    Component& ref = *components_.back();
    ref.created_ = true;
    Engine::callHook(ref, &Component::onCreate, "onCreate");
    // onCreate may have disabled or destroyed the component or deactivated the entity, so all
    // three are checked again.
    if (ref.enabled_ && !ref.isDestroyed() && activeInHierarchy()) engineRef().enableComponent(ref);
  }
}

void Entity::destroy() { engineRef().destroy(*this); }

}  // namespace dl
