#pragma once
// The 2D physics world: Box2D behind a thin layer made for a game that places its bodies itself.
//
// Bodies are placed by the game (see BodyType): the world never pushes a body. A body given a new
// place with movePosition is driven there by velocity during the next step, so Box2D's broad phase
// sees the motion (a teleported body looks still to it and re-pairs far more often). Places that are
// not finite, or farther than a million metres, are refused and logged once. It detects contacts,
// records them during step() and dispatches them after it, and answers ray, circle, collider and
// overlap queries into caller-given buffers. Bodies carry an opaque `owner` pointer and colliders a
// `userId`, handed back in every hit and report, so a component layer maps them to its objects.
//
// Contacts
//  * One Begin report per party when two colliders start touching, one End report per party when
//    they stop (also when a collider is disabled or destroyed). A collider pair counts once even if
//    several of its fixtures touch (an edge polyline touched at a corner).
//  * The normal in a report points from the other collider towards the receiving one (self).
//  * Solid contacts begin within Box2D's skin (about 0.01 m) of touching; triggers when overlapping.
//  * Trigger reports carry points and a normal computed from the shapes' overlap; if Box2D yields no
//    manifold point, the point is the midpoint of the bodies and the normal joins their origins.
//  * Reports describe the bodies where the step leaves them (Box2D's update at the step's start is
//    settled by a second one at its end; a touch only at the start is not reported).
//  * Reports are delivered after the step, in the order Box2D found the contacts (deterministic).
//    A handler may destroy bodies: reports still pending for a destroyed body (as self) are skipped;
//    reports about it (as other) are still delivered with the owner and ids it had.
//  * destroyBody / destroyCollider while Box2D is stepping are deferred to the end of the step.
//
// Queries (rays, circle casts, collider casts) take a unit direction and a distance.
//  * Starting inside: a collider that the cast starts inside (deeper than 1e-4 m) is hit at
//    distance 0, point = origin, normal = -direction. A ray cannot start inside an edge. For
//    collider casts the origin is the centre of the cast shape.
//  * Zero-length cast (distance 0 or zero direction): an overlap test at the start; overlapping
//    colliders are hits at distance 0 with a zero normal.
//  * First-hit casts return the nearest hit (ties are broken deterministically).
//  * All-hit casts report one hit per collider (its nearest), sorted by distance, and return the
//    number written; when the buffer is too small the nearest hits are kept and its size returned.
//  * overlapCircle likewise keeps the colliders nearest to the centre and returns the count.
//  * Queries see the bodies where they are now, not where a pending movePosition will put them.
//  * No allocation per query or per step once internal buffers have grown.
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"

#include <functional>
#include <memory>
#include <span>

namespace dl {

class PhysicsWorld {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- layers --------------------------------------------------------------------------------
  void setLayerName(int index, std::string_view name);
  int layerIndex(std::string_view name) const;
  LayerMask maskOf(std::initializer_list<std::string_view> names) const;
  LayerMask maskOf(std::span<const std::string> names) const;
  void setLayersCollide(int a, int b, bool collide);  // re-filters existing contacts
  bool layersCollide(int a, int b) const;
  const LayerTable& layers() const;

  // --- bodies --------------------------------------------------------------------------------
  BodyId createBody(const BodyDesc& desc);
  void destroyBody(BodyId body);  // destroys its colliders; stale or null handles are ignored
  bool isValid(BodyId body) const;
  BodyType bodyType(BodyId body) const;
  void* owner(BodyId body) const;
  void setOwner(BodyId body, void* owner);
  std::span<const ColliderId> colliders(BodyId body) const;

  // Teleports now (queries see it at once; contacts are found in the next step).
  void setTransform(BodyId body, Vec2 position, float degrees);
  Transform2D getTransform(BodyId body) const;
  // Drives the body to this place over the next step (the last call before a step wins); a jump of
  // more than a metre or a turn of more than 1.2 radians is a teleport at the step's start.
  void movePosition(BodyId body, Vec2 position, float degrees);

  // --- colliders -----------------------------------------------------------------------------
  ColliderId addCircle(BodyId body, float radius, const ColliderDesc& desc = {});
  // `size` is the full width and height.
  ColliderId addBox(BodyId body, Vec2 size, const ColliderDesc& desc = {});
  // A polyline of two-sided segments through `points` (body space, plus desc.offset); `loop`
  // closes it back to the first point. Needs at least 2 points (3 for a loop).
  ColliderId addEdges(BodyId body, std::span<const Vec2> points, bool loop, const ColliderDesc& desc = {});
  void destroyCollider(ColliderId collider);
  bool isValid(ColliderId collider) const;
  BodyId bodyOf(ColliderId collider) const;
  uint64_t userIdOf(ColliderId collider) const;
  ColliderShape shapeOf(ColliderId collider) const;
  bool isTrigger(ColliderId collider) const;
  void setColliderEnabled(ColliderId collider, bool enabled);
  bool colliderEnabled(ColliderId collider) const;
  void setColliderLayer(ColliderId collider, int layer);
  int colliderLayer(ColliderId collider) const;

  // --- stepping and contacts -----------------------------------------------------------------
  // Applies pending moves, steps Box2D, then delivers the recorded contact reports.
  void step(float dt);
  // Called once per party per contact Begin/End, after the step. Replacing the handler from inside
  // it takes effect after the current dispatch.
  void setContactHandler(std::function<void(const ContactReport&)> handler);

  // --- queries -------------------------------------------------------------------------------
  bool raycast(Vec2 origin, Vec2 direction, float distance, RaycastHit& hit, const QueryFilter& filter = {}) const;
  int raycastAll(Vec2 origin, Vec2 direction, float distance, std::span<RaycastHit> hits,
                 const QueryFilter& filter = {}) const;
  bool circleCast(Vec2 origin, float radius, Vec2 direction, float distance, RaycastHit& hit,
                  const QueryFilter& filter = {}) const;
  int circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, std::span<RaycastHit> hits,
                    const QueryFilter& filter = {}) const;
  // Casts one collider from its current place; its own body is always ignored.
  bool colliderCast(ColliderId collider, Vec2 direction, float distance, RaycastHit& hit,
                    const QueryFilter& filter = {}) const;
  int colliderCastAll(ColliderId collider, Vec2 direction, float distance, std::span<RaycastHit> hits,
                      const QueryFilter& filter = {}) const;
  // Casts every enabled solid (non-trigger) collider of the body; the body itself is ignored.
  bool bodyCast(BodyId body, Vec2 direction, float distance, RaycastHit& hit, const QueryFilter& filter = {}) const;
  int bodyCastAll(BodyId body, Vec2 direction, float distance, std::span<RaycastHit> hits,
                  const QueryFilter& filter = {}) const;
  int overlapCircle(Vec2 center, float radius, std::span<OverlapHit> hits, const QueryFilter& filter = {}) const;

  // Reflects a direction off a surface with unit normal `normal` (for bounce planning).
  static Vec2 reflect(Vec2 direction, Vec2 normal) { return Vec2::reflect(direction, normal); }

  int bodyCount() const;
  int shapeCount() const;  // Box2D fixtures (an edge polyline has one per segment)
  // Contact pairs begun so far (solid and trigger, one per pair however many parties hear it): a
  // checksum for benchmarks and tests.
  uint64_t contactsBegun() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dl
