#pragma once
// Binds the physics world to entities. Every entity with colliders gets one body:
//  - Moved (placed by position each step) when the entity or an ancestor has an enabled Rigidbody2D
//    of type Moved (the creature, enemies, bosses and pick-ups), likewise Kinematic;
//  - Static otherwise (walls, spikes, blocks).
// Before every physics step the module copies each entity's world position and rotation into its body
// (moving bodies are driven there by velocity over the step, static ones teleported when their entity
// was moved), re-fits the shapes
// when the world scale changed and follows layer changes; nothing pushes bodies, so nothing is copied
// back. Contact reports are delivered after the step to every component of the collider's entity (and
// of the Rigidbody2D's entity when that is an ancestor), as onContactEnter / onTriggerEnter, with the
// normal pointing from the other towards it. Colliders under the same Rigidbody2D never report contacts
// with each other (they are one body to the game). Bodies are iterated in creation order, so runs are
// deterministic.
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace dl {

class Collider2D;
class Rigidbody2D;

// A query hit in entity terms.
struct PhysicsHit {
  Vec2 point{};
  Vec2 normal{};
  float distance = 0;
  float fraction = 0;
  Collider2D* collider = nullptr;
  Entity* entity = nullptr;
};

class PhysicsModule : public EngineModule {
 public:
  PhysicsModule();
  ~PhysicsModule() override;
  static PhysicsModule* get();  // the current engine's module, or nullptr

  PhysicsWorld& world() { return world_; }
  void setLayerNames(const std::vector<std::string>& names);

  // Adds the physics stage: bodies follow their entities, the world steps, contacts are delivered.
  void attach(Engine& engine) override;
  void step(float dt);

  // --- queries (entity terms; buffers are the caller's, nothing allocates after warm-up)
  bool raycast(Vec2 origin, Vec2 direction, float distance, PhysicsHit& hit, LayerMask mask = kAllLayers,
               bool hitTriggers = false) const;
  int raycastAll(Vec2 origin, Vec2 direction, float distance, std::span<PhysicsHit> hits,
                 LayerMask mask = kAllLayers, bool hitTriggers = false) const;
  bool circleCast(Vec2 origin, float radius, Vec2 direction, float distance, PhysicsHit& hit,
                  LayerMask mask = kAllLayers, bool hitTriggers = false) const;
  int circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, std::span<PhysicsHit> hits,
                    LayerMask mask = kAllLayers, bool hitTriggers = false) const;
  // Casts the collider's own shape from where it is; its body is ignored.
  bool colliderCast(const Collider2D& collider, Vec2 direction, float distance, PhysicsHit& hit,
                    LayerMask mask = kAllLayers, bool hitTriggers = false) const;
  int overlapCircle(Vec2 centre, float radius, std::span<PhysicsHit> hits, LayerMask mask = kAllLayers,
                    bool hitTriggers = false) const;
  LayerMask maskOf(std::initializer_list<std::string_view> names) const { return world_.maskOf(names); }

  // --- called by the components
  void addCollider(Collider2D& c);
  void removeCollider(Collider2D& c);
  void rigidbodyChanged(Entity& e);  // a Rigidbody2D was enabled or disabled on e
  void refreshCollider(Collider2D& c);  // the collider's settings changed: rebuild its shape
  size_t bodyCount() const { return bodies_.size(); }

 private:
  struct BodyRecord {
    BodyId body;
    BodyType type = BodyType::Static;
    Entity* entity = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider2D*> colliders;
    Vec2 lastPos{};
    float lastRot = 0;
    Vec3 lastScale{1, 1, 1};
    int lastLayer = 0;
  };
  BodyRecord& recordFor(Entity& e);
  void rebuild(BodyRecord& r);
  void reshape(BodyRecord& r);
  void addShape(BodyRecord& r, Collider2D& c);
  bool sameRigidbody(const Collider2D& a, const Collider2D& b) const;
  void dispatch(const ContactReport& report);
  bool toHit(const RaycastHit& raw, PhysicsHit& out) const;
  Collider2D* colliderById(uint64_t id) const;

  PhysicsWorld world_;
  std::unordered_map<Entity*, BodyRecord> bodies_;
  // Every body record in creation order (deterministic iteration); map nodes never move, so the
  // pointers stay valid until their record is erased.
  std::vector<BodyRecord*> order_;
  std::unordered_map<uint64_t, Collider2D*> colliders_;
  uint64_t nextColliderId_ = 0;
  mutable std::vector<RaycastHit> scratch_;
  mutable std::vector<OverlapHit> overlapScratch_;
};

}  // namespace dl
