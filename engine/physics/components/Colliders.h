#pragma once
// Physics components: a Rigidbody2D makes its entity (and the colliders below it) move by position;
// colliders without one are static geometry.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace dl {

class PhysicsModule;

class Rigidbody2D : public Component {
 public:
  BodyType bodyType = BodyType::Moved;

  // Places the entity (and so the body at the next step) by world position and rotation.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);
  Vec2 position() const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset{};

  uint64_t physicsId() const { return id_; }
  ColliderId colliderId() const { return collider_; }
  bool attached() const { return !collider_.isNull(); }
  virtual ColliderShape shape() const = 0;
  // Rebuilds the shape after its fields (radius, size, points, offset, isTrigger) were changed at run
  // time; a collider that is not attached picks its fields up when it is next enabled.
  void refresh();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsModule;
  uint64_t id_ = 0;
  ColliderId collider_{};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  ColliderShape shape() const override { return ColliderShape::Circle; }
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  ColliderShape shape() const override { return ColliderShape::Box; }
};

// A polyline of two-sided segments in the entity's space; `loop` closes it.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  bool loop = false;
  ColliderShape shape() const override { return ColliderShape::Edges; }
  // Replaces the polyline and rebuilds the shape (the arena's top wall follows the screen layout).
  void setPoints(std::vector<Vec2> pts);
};

}  // namespace dl
