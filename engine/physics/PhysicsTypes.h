#pragma once
// Value types of the physics layer: handles, descriptions, query results and contact reports.
// Nothing here knows about entities; a component layer maps `owner` (per body) and `userId`
// (per collider) back to its own objects.
#include "engine/core/Math.h"

#include <array>
#include <cstdint>

namespace dl {

// One bit per layer; bit i is layer i (0..31).
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr int kLayerCount = 32;

// Generational handles: a handle to a destroyed body or collider stays invalid even when its slot
// is reused, so a stale handle is detected instead of touching someone else's body.
struct BodyId {
  uint32_t index = 0xFFFFFFFFu;
  uint32_t generation = 0;
  constexpr bool isNull() const { return index == 0xFFFFFFFFu; }
  constexpr bool operator==(const BodyId&) const = default;
};
struct ColliderId {
  uint32_t index = 0xFFFFFFFFu;
  uint32_t generation = 0;
  constexpr bool isNull() const { return index == 0xFFFFFFFFu; }
  constexpr bool operator==(const ColliderId&) const = default;
};

// How a body moves.
//  Moved:     the game places it by position and rotation every step (movePosition / setTransform).
//             Nothing ever pushes it, and it reports contacts with static, kinematic and other moved
//             bodies. (Inside: a Box2D dynamic body, gravity 0, no sleeping, driven for each step by the
//             velocity that reaches the requested place exactly at the step's end, then stopped; every
//             solid contact is disabled in PreSolve, so the solver never responds.)
//  Static:    walls and other fixed geometry. Reports contacts with moved bodies only.
//  Kinematic: placed like a moved body, but Box2D creates no contacts between it and static or other
//             kinematic bodies; it touches moved bodies and is found by queries.
enum class BodyType : uint8_t { Moved, Static, Kinematic };

struct Transform2D {
  Vec2 position{};
  float degrees = 0;
};

struct BodyDesc {
  BodyType type = BodyType::Moved;
  Vec2 position{};
  float degrees = 0;
  void* owner = nullptr;  // opaque, handed back in hits and contact reports
};

// Common settings of every collider. `offset` and `degrees` place the shape in body space.
struct ColliderDesc {
  uint64_t userId = 0;    // opaque, handed back in hits and contact reports
  int layer = 0;          // 0..31
  bool isTrigger = false; // trigger: reports enter/exit, never blocks; skipped by queries unless asked
  bool enabled = true;
  Vec2 offset{};
  float degrees = 0;      // rotation of a box in body space (ignored by circles and edges)
};

enum class ColliderShape : uint8_t { Circle, Box, Edges };

// What queries look for. Disabled colliders are never found.
struct QueryFilter {
  LayerMask mask = kAllLayers;
  bool hitTriggers = false;
  BodyId ignoreBody{};  // colliders of this body are skipped (null: none)
};

// One hit of a ray, circle or collider cast.
//  point:    the contact point on the hit collider's surface (world).
//  normal:   the surface normal there, pointing out of the hit collider towards the caster.
//  distance: how far the cast travelled along its direction before touching.
//  fraction: distance / cast length (0 for zero-length casts).
// A cast that starts inside (overlapping) a collider reports it at distance 0, fraction 0, with
// point = the cast origin and normal = -direction (zero vector for a zero-length cast).
struct RaycastHit {
  Vec2 point{};
  Vec2 normal{};
  float distance = 0;
  float fraction = 0;
  ColliderId collider{};
  BodyId body{};
  uint64_t colliderUserId = 0;
  void* owner = nullptr;
};

// One collider found by an overlap query; `distance` is from the query centre to the collider's
// surface (0 when the centre is inside it).
struct OverlapHit {
  ColliderId collider{};
  BodyId body{};
  uint64_t colliderUserId = 0;
  void* owner = nullptr;
  float distance = 0;
};

enum class ContactPhase : uint8_t { Begin, End };

// Delivered once per party per contact begin (and end): `self` is the party receiving the report.
// The normal points from the other collider towards self. Points are world positions (0..2 of them);
// End reports carry no points and a zero normal.
struct ContactReport {
  ContactPhase phase = ContactPhase::Begin;
  bool isTrigger = false;  // either collider is a trigger
  BodyId selfBody{};
  ColliderId selfCollider{};
  uint64_t selfColliderUserId = 0;
  void* selfOwner = nullptr;
  BodyId otherBody{};
  ColliderId otherCollider{};
  uint64_t otherColliderUserId = 0;
  void* otherOwner = nullptr;
  int pointCount = 0;
  std::array<Vec2, 2> points{};
  Vec2 normal{};
};

}  // namespace dl
