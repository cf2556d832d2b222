/*
 * Connects the physics components to PhysicsModule and registers their fields under type names.
 * Enabling, disabling or refreshing a component only notifies the current engine's module, which
 * builds and drops the bodies and shapes. Moving a rigidbody writes its entity's transform, and
 * the module's next step carries that into the physics world.
 */
#include "engine/physics/components/Colliders.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/PhysicsModule.h"

namespace dl {

DL_ENUM(BodyType, "Moved", "Static", "Kinematic");

void Rigidbody2D::MovePosition(Vec2 p) {
  // Keeps the current z, since physics works in x and y only and must not change the entity's
  // depth.
  Vec3 cur = entity().position();
  entity().setPosition({p.x, p.y, cur.z});
}
void Rigidbody2D::MoveRotation(float degrees) { entity().setRotation(degrees); }
Vec2 Rigidbody2D::position() const { return entity().position().xy(); }

void Rigidbody2D::onEnable() {
  if (auto* m = PhysicsModule::get()) m->rigidbodyChanged(entity());
}
void Rigidbody2D::onDisable() {
  if (auto* m = PhysicsModule::get()) m->rigidbodyChanged(entity());
}

void Collider2D::onEnable() {
  if (auto* m = PhysicsModule::get()) m->addCollider(*this);
  else log::warn("Collider on {} has no physics module to join", entityName());
}
void Collider2D::onDisable() {
  if (auto* m = PhysicsModule::get()) m->removeCollider(*this);
}
void Collider2D::refresh() {
  if (auto* m = PhysicsModule::get()) m->refreshCollider(*this);
}

// On a collider that is not attached, refresh() builds nothing; the new points are then used when
// it is next enabled.
void EdgeCollider2D::setPoints(std::vector<Vec2> pts) {
  points = std::move(pts);
  refresh();
}

DL_REGISTER_TYPE(Rigidbody2D, Component) {
  t.field("bodyType", &Rigidbody2D::bodyType);
}
DL_REGISTER_ABSTRACT(Collider2D, Component) {
  t.field("isTrigger", &Collider2D::isTrigger);
  t.field("offset", &Collider2D::offset);
}
DL_REGISTER_TYPE(CircleCollider2D, Collider2D) { t.field("radius", &CircleCollider2D::radius); }
DL_REGISTER_TYPE(BoxCollider2D, Collider2D) { t.field("size", &BoxCollider2D::size); }
DL_REGISTER_TYPE(EdgeCollider2D, Collider2D) {
  t.field("points", &EdgeCollider2D::points);
  t.field("loop", &EdgeCollider2D::loop);
}

}  // namespace dl
