/*
 * Runs a Box2D world in which the game places the bodies and contacts are reported but not
 * resolved. Handles are checked against generational slots by body() and collider().
 * movePosition() queues targets; step() turns them into velocities or teleports, lets Box2D update
 * contacts, settles them at the end positions if anything was driven, carries out deferred
 * destruction and then dispatches the pending reports. Casts gather candidates from the broad
 * phase in a shared scratch list, which finishFirst() or finishAll() converts into results and
 * empties.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Geometry.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

namespace dl {
namespace {

using physics::kSkin;
using physics::SweepHit;
using physics::WorldShape;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

constexpr uint32_t kNone = 0xFFFFFFFFu;

// A hit before it is turned into a RaycastHit: t is the fraction of the cast.
struct QueryHit {
  float t = 0;
  Vec2 point{};
  Vec2 normal{};
  uint32_t collider = kNone;
};

// Nearest first; equal fractions fall back to the lower collider slot, so a tie does not leave the
// order to the sort.
bool earlier(const QueryHit& a, const QueryHit& b) { return a.t < b.t || (a.t == b.t && a.collider < b.collider); }

// Coordinates past this many metres are refused like NaN: Box2D's bounding boxes (a tenth of a metre
// of margin, four times the step's travel ahead) would overflow long before float's own range.
constexpr float kMaxCoordinate = 1e6f;
// A move farther than this in one step, or a turn of more than this many radians, is a teleport:
// Box2D clamps a step's travel at 2 m and its turn at a quarter turn.
constexpr float kMaxDrivenTravel = 1.0f;
// 1.2 radians is about 69 degrees, below the quarter turn of about 90, and the travel limit above
// is half of Box2D's 2 m, so a driven body stays clear of both clamps.
constexpr float kMaxDrivenTurn = 1.2f;

// accept() applies the same bound to angles in degrees, and acceptQuery() applies it to both
// components of a direction.
bool usable(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
bool usable(Vec2 v) { return usable(v.x) && usable(v.y); }

// The velocity that carries `from` to `to` in one step of h as Box2D integrates it (from + h * v in
// float): the quotient, nudged by an ulp or two when rounding lands it next to `to`.
float reachingVelocity(float from, float to, float h) {
  float v = (to - from) / h;
  // At most three nudges are tried. Whatever gap is left is closed by step(), which compares the
  // body's place with the target after integrating and sets it directly.
  for (int i = 0; i < 3; ++i) {
    const float travel = h * v;
    const float reached = from + travel;
    if (reached == to) break;
    v = std::nextafter(v, reached < to ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
  }
  return v;
}

}  // namespace

// Owns the world and is also its contact listener and filter, so Box2D calls back into the object
// that holds the slots. Slots are addressed by index and outlive their bodies and colliders:
// destruction raises the generation and puts the index on a free list for the next creation.
struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
  // One body's record, reused after destruction. A BodyId matches only while the slot is alive and
  // the generations agree: an id of generation 0 stops matching once the slot is freed and carries
  // generation 1.
  struct BodySlot {
    uint32_t generation = 0;
    bool alive = false;
    // Set while the body has a target waiting in pendingMoves. step() and setTransform() clear it
    // without searching the queue, so an entry whose flag is off is simply skipped.
    bool movePending = false;
    BodyType type = BodyType::Moved;
    b2Body* body = nullptr;
    void* owner = nullptr;
    Transform2D move{};  // the pending move; after a step, where the body was asked to be
    std::vector<ColliderId> colliders;
  };
  // A contact report recorded while Box2D updated its contacts before integrating (positions of the
  // step's start): kept only if the update after integrating does not undo it.
  struct Provisional {
    size_t report;  // index of the first of its two reports in `pending`
    uint64_t key;   // the collider pair
    ContactPhase phase;
    bool undone = false;
  };
  // One collider's record. Its layer and enabled flag are repeated in the tag of each of its
  // fixtures, so a change to either has to go through refilter().
  struct ColliderSlot {
    uint32_t generation = 0;
    bool alive = false;
    bool trigger = false;
    bool enabled = true;
    ColliderShape shape = ColliderShape::Circle;
    int layer = 0;
    uint32_t body = kNone;
    uint64_t userId = 0;
    // One fixture for a circle or box, one per segment for an edge collider. touch() chooses its
    // counting method by this size, so it must stay the same while the collider has contacts.
    std::vector<b2Fixture*> fixtures;
  };
  // Touching fixture contacts per collider pair, so a pair reports once however many fixtures touch.
  struct PairTouch {
    uint64_t key;
    int count;
  };

  b2World world{b2Vec2(0, 0)};
  LayerTable layers;
  // Creating a body or collider may grow these vectors and move their slots, so a pointer obtained
  // from body() or collider() must not be kept across a creation.
  std::vector<BodySlot> bodies;
  std::vector<ColliderSlot> colliders;
  std::vector<uint32_t> freeBodies, freeColliders;
  std::vector<BodyId> pendingMoves;
  std::vector<BodyId> driven;  // bodies given a velocity for the step in progress
  std::vector<Provisional> provisional;
  bool recordProvisional = false;  // Box2D is updating contacts at the step's start positions
  bool finalUpdate = false;        // Box2D is updating contacts at the step's end positions
  bool warnedUnusable = false;
  mutable bool warnedQuery = false;
  // Destructions requested while the world is locked; step() carries them out once both contact
  // updates are over.
  std::vector<BodyId> deferredBodies;
  std::vector<ColliderId> deferredColliders;
  // Sorted by key for the binary search in touch(). Pairs in which both colliders have a single
  // fixture are not entered.
  std::vector<PairTouch> pairs;
  // Reports are appended two at a time, so an even index is the first of a pair; dispatch() and
  // refreshProvisionalBegins() rely on that. Destroying a touching body between steps also adds
  // End reports here, and they wait for the next step.
  std::vector<ContactReport> pending;
  std::function<void(const ContactReport&)> handler, nextHandler;
  // Kept apart from nextHandler because clearing the handler queues an empty function, which must
  // still replace the old one.
  bool handlerQueued = false;
  bool stepping = false;
  bool dispatching = false;
  int liveBodies = 0;
  uint64_t begun = 0;
  // Shared by all const casts. Each cast must be followed by finishFirst() or finishAll(), or its
  // hits would leak into the next query, and two threads cannot query the same world at once.
  mutable std::vector<QueryHit> scratch;
  mutable std::vector<OverlapHit> overlapScratch;

  Impl() {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetAllowSleeping(false);
    // Nothing ever responds to a contact, so there is no impact to find between steps and no force
    // to clear.
    world.SetContinuousPhysics(false);
    world.SetAutoClearForces(false);
    pendingMoves.reserve(256);
    driven.reserve(256);
    provisional.reserve(64);
    pending.reserve(256);
    pairs.reserve(256);
    scratch.reserve(256);
    overlapScratch.reserve(256);
  }

  // --- lookups ---------------------------------------------------------------------------------
  BodySlot* body(BodyId id) {
    // A null id has index 0xFFFFFFFF, which lies past the end of the vector, so it fails here
    // without a check of its own.
    if (id.index >= bodies.size()) return nullptr;
    BodySlot& s = bodies[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
  }
  const BodySlot* body(BodyId id) const { return const_cast<Impl*>(this)->body(id); }
  ColliderSlot* collider(ColliderId id) {
    if (id.index >= colliders.size()) return nullptr;
    ColliderSlot& s = colliders[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
  }
  const ColliderSlot* collider(ColliderId id) const { return const_cast<Impl*>(this)->collider(id); }
  // A fixture's user data carries its collider slot (low 32 bits, plus one) and, for the pair filter
  // that Box2D calls for every new broad-phase pair, the collider's layer and enabled flag, so the
  // filter reads no collider record.
  static constexpr int kLayerShift = 40;
  static constexpr uintptr_t kEnabledBit = uintptr_t{1} << 47;
  static uint32_t colliderIndex(const b2Fixture* f) {
    return static_cast<uint32_t>((const_cast<b2Fixture*>(f)->GetUserData().pointer & 0xffffffffu) - 1);
  }
  // Slot 5 on layer 3, enabled, gives 6 in the low 32 bits, 3 at bit 40 and bit 47 set;
  // colliderIndex() masks the low half and subtracts one to get 5 back. The shifts need a 64-bit
  // uintptr_t.
  static uintptr_t fixtureTag(uint32_t index, const ColliderSlot& c) {
    return (uintptr_t{index} + 1) | (uintptr_t(c.layer & 31) << kLayerShift) | (c.enabled ? kEnabledBit : 0);
  }
  BodyId bodyIdOf(uint32_t index) const { return {index, bodies[index].generation}; }
  ColliderId colliderIdOf(uint32_t index) const { return {index, colliders[index].generation}; }
  // IsLocked() covers Box2D's own callbacks, while stepping spans both contact updates and the
  // placing of bodies between them. While locked, creation is refused, destruction is deferred and
  // setTransform() becomes a queued move.
  bool locked() const { return stepping || world.IsLocked(); }

  // Box2D asserts on NaN and overflows on huge values: such a place is refused (the body keeps its
  // last usable one), logged once per world.
  bool accept(Vec2 position, float degrees, const char* what) {
    if (usable(position) && usable(degrees)) return true;
    if (!warnedUnusable)
      log::error("Physics: refused to {} a body at ({}, {}) turned {} degrees (not finite or beyond {} m); it keeps its last place",
                 what, position.x, position.y, degrees, kMaxCoordinate);
    warnedUnusable = true;
    return false;
  }
  bool acceptQuery(Vec2 origin, Vec2 direction, float distance, float radius) const {
    // Distance and radius only have to be finite. A negative distance becomes a zero-length cast
    // in castShape(), and the callers that take a radius raise a negative one to zero.
    if (usable(origin) && usable(direction) && std::isfinite(distance) && std::isfinite(radius)) return true;
    if (!warnedQuery) log::error("Physics: a query from ({}, {}) with a non-finite or huge value finds nothing", origin.x, origin.y);
    warnedQuery = true;
    return false;
  }

  // --- Box2D callbacks -------------------------------------------------------------------------
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const uintptr_t ta = a->GetUserData().pointer, tb = b->GetUserData().pointer;
    // The bit survives the AND only if both colliders are enabled. The layers below are masked to
    // five bits, so they are within 0..31 as the unchecked matrix lookup requires. Answering false
    // keeps Box2D from creating the contact or, after a Refilter(), makes it drop an existing one.
    if (!(ta & tb & kEnabledBit)) return false;
    return layers.layersCollideUnchecked(int(ta >> kLayerShift) & 31, int(tb >> kLayerShift) & 31);
  }
  // The world never resolves collisions: every body is placed by the game.
  void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }
  void BeginContact(b2Contact* contact) override {
    if (touch(contact, +1) == 1) record(ContactPhase::Begin, contact);
  }
  void EndContact(b2Contact* contact) override {
    if (touch(contact, -1) == 0) record(ContactPhase::End, contact);
  }

  // Returns how many fixture contacts of the collider pair touch after this event. A circle
  // sliding over the corner of an edge collider touches segment 1 (count 1, Begin), then segment 2
  // as well (2, no report), leaves segment 1 (1, no report) and leaves segment 2 (0, End).
  int touch(b2Contact* c, int delta) {
    uint64_t a = colliderIndex(c->GetFixtureA()), b = colliderIndex(c->GetFixtureB());
    // Box2D keeps one contact per fixture pair: single-fixture pairs need no bookkeeping.
    if (colliders[a].fixtures.size() == 1 && colliders[b].fixtures.size() == 1) return delta > 0 ? 1 : 0;
    uint64_t key = pairKey(a, b);
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const PairTouch& p, uint64_t k) { return p.key < k; });
    if (it == pairs.end() || it->key != key) {
      if (delta < 0) return -1;  // an end we never saw begin (cannot happen; be safe)
      pairs.insert(it, PairTouch{key, 1});
      return 1;
    }
    it->count += delta;
    int n = it->count;
    if (n <= 0) pairs.erase(it);
    return n;
  }

  // Turns one contact event into two neighbouring reports, one per party. Ids and owners are
  // copied now, so a report stays readable after a slot has been freed; dispatch() checks again
  // whether its receiver still exists.
  void record(ContactPhase phase, b2Contact* c) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    uint32_t ia = colliderIndex(fa), ib = colliderIndex(fb);
    const ColliderSlot& ca = colliders[ia];
    const ColliderSlot& cb = colliders[ib];
    ContactReport ra;
    ra.phase = phase;
    ra.isTrigger = ca.trigger || cb.trigger;
    ra.selfBody = bodyIdOf(ca.body);
    ra.selfCollider = colliderIdOf(ia);
    ra.selfColliderUserId = ca.userId;
    ra.selfOwner = bodies[ca.body].owner;
    ra.otherBody = bodyIdOf(cb.body);
    ra.otherCollider = colliderIdOf(ib);
    ra.otherColliderUserId = cb.userId;
    ra.otherOwner = bodies[cb.body].owner;
    Vec2 normalAB{};
    if (phase == ContactPhase::Begin) {
      const b2Transform& xa = fa->GetBody()->GetTransform();
      const b2Transform& xb = fb->GetBody()->GetTransform();
      b2WorldManifold wm;
      int count = 0;
      if (ra.isTrigger) {
        // Sensors get no manifold from Box2D; evaluate one for the report.
        b2Manifold m;
        // Evaluate() fills the manifold in local coordinates, and Initialize() turns it into world
        // points and a world normal using both transforms and shape radii.
        c->Evaluate(&m, xa, xb);
        wm.Initialize(&m, xa, fa->GetShape()->m_radius, xb, fb->GetShape()->m_radius);
        count = m.pointCount;
      } else {
        c->GetWorldManifold(&wm);
        count = c->GetManifold()->pointCount;
      }
      if (count > 0) {
        ra.pointCount = count;
        for (int i = 0; i < count; ++i) ra.points[i] = fromB2(wm.points[i]);
        normalAB = fromB2(wm.normal);
      } else {
        // With no manifold points, the report falls back to the body origins: for A at (0, 0) and
        // B at (2, 0) the point is (1, 0) and the normal from A to B is (1, 0). Collider offsets
        // play no part in this.
        ra.pointCount = 1;
        ra.points[0] = (fromB2(xa.p) + fromB2(xb.p)) * 0.5f;
        normalAB = (fromB2(xb.p) - fromB2(xa.p)).normalized();
      }
    }
    // The second report is the first with self and other exchanged; phase, trigger flag and points
    // are common to both.
    ContactReport rb = ra;
    std::swap(rb.selfBody, rb.otherBody);
    std::swap(rb.selfCollider, rb.otherCollider);
    std::swap(rb.selfColliderUserId, rb.otherColliderUserId);
    std::swap(rb.selfOwner, rb.otherOwner);
    // Box2D's normal points from A to B; each party wants it pointing at itself.
    ra.normal = -normalAB;
    rb.normal = normalAB;
    const uint64_t key = pairKey(ia, ib);
    if (recordProvisional) {
      // The size is read before the two pushes below, so it is the index of the first report and
      // the second follows directly after it.
      provisional.push_back({pending.size(), key, phase});
    } else if (finalUpdate) {
      // A pair that began (ended) at the start positions and ends (begins again) at the end ones did
      // not change over the step: neither report is made.
      for (auto& p : provisional)
        if (!p.undone && p.key == key && p.phase != phase) {
          // For example, a body teleported against a wall and driven away in the next step gets a
          // provisional Begin, then an End in the final update, and neither is delivered. The kept
          // pair is blanked rather than erased, because erasing would shift the indices stored in
          // the other provisional entries.
          p.undone = true;
          pending[p.report].selfCollider = pending[p.report + 1].selfCollider = {};  // dropped by dispatch
          return;
        }
    }
    pending.push_back(ra);
    pending.push_back(rb);
  }

  // The smaller index goes into the high half, so the argument order does not matter: (7, 3) and
  // (3, 7) both give 3 << 32 | 7.
  static uint64_t pairKey(uint64_t a, uint64_t b) { return a < b ? (a << 32 | b) : (b << 32 | a); }

  // A Begin kept from the start positions carries the points and normal of the end positions, like
  // every other report of the step: taken from a touching contact of the pair.
  void refreshProvisionalBegins() {
    for (const auto& p : provisional) {
      if (p.undone || p.phase != ContactPhase::Begin) continue;
      const uint32_t ia = static_cast<uint32_t>(pending[p.report].selfCollider.index);
      const uint32_t ib = static_cast<uint32_t>(pending[p.report].otherCollider.index);
      b2Contact* touching = nullptr;
      // Box2D lists contacts per body, so each one is compared with the wanted collider pair, in
      // either fixture order. The first touching one is enough, even if several segments of an
      // edge collider touch.
      for (b2Fixture* f : colliders[ia].fixtures) {
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e && !touching; e = e->next) {
          b2Contact* c = e->contact;
          if (!c->IsTouching()) continue;
          const uint32_t ca = colliderIndex(c->GetFixtureA()), cb = colliderIndex(c->GetFixtureB());
          if ((ca == ia && cb == ib) || (ca == ib && cb == ia)) touching = c;
        }
        if (touching) break;
      }
      // Without a touching contact, the report keeps the points taken at the start positions.
      if (!touching) continue;
      const size_t end = pending.size();
      const bool wasFinal = finalUpdate;
      // With both update flags off, record() just appends its two reports, without adding a
      // provisional entry or cancelling the very Begin that is being refreshed.
      finalUpdate = false;
      record(ContactPhase::Begin, touching);
      finalUpdate = wasFinal;
      // The fresh pair replaces the kept one, in its place (a's report first, as recorded).
      const bool sameOrder = pending[end].selfCollider.index == ia;
      pending[p.report] = pending[sameOrder ? end : end + 1];
      pending[p.report + 1] = pending[sameOrder ? end + 1 : end];
      // The temporary pair is cut off again, so the list is as long as before and the remaining
      // provisional indices still fit.
      pending.resize(end);
    }
    provisional.clear();
  }

  void dispatch() {
    dispatching = true;
    // Index loop: a handler that destroys a body appends its End reports, which are delivered too.
    for (size_t i = 0; i < pending.size(); ++i) {
      // Copied, because a handler that destroys something appends to pending and may reallocate
      // it.
      ContactReport r = pending[i];
      // Reports come in pairs, one per party; a pair undone within its step has no collider.
      if (i % 2 == 0 && r.phase == ContactPhase::Begin && !r.selfCollider.isNull()) ++begun;
      // Skips undone pairs, whose collider id is null, and receivers destroyed by an earlier
      // handler call. Only the receiving side is checked: the other body or collider may already
      // be gone, as in the End reports of a destroyed body, so a handler must test those ids
      // before using them.
      if (!handler || !body(r.selfBody) || !collider(r.selfCollider)) continue;
      // An exception ends only this one delivery; the remaining reports still go out and the
      // dispatching flag is still reset.
      try {
        handler(r);
      } catch (const std::exception& e) {
        log::error("Contact handler threw: {}", e.what());
      } catch (...) {
        log::error("Contact handler threw an unknown exception");
      }
    }
    pending.clear();
    dispatching = false;
    // A handler set during delivery is installed only now, since replacing the function while it
    // runs would destroy it in the middle of its own call.
    if (handlerQueued) {
      handler = std::move(nextHandler);
      nextHandler = nullptr;
      handlerQueued = false;
    }
  }

  // --- bodies and colliders --------------------------------------------------------------------
  void destroyBodyNow(BodyId id) {
    BodySlot* s = body(id);
    if (!s) return;
    world.DestroyBody(s->body);  // reports End for touching pairs while the slots are still alive
    // Box2D has freed the fixtures together with the body, so only the slots are left to release.
    // Raising each generation makes every outstanding id stale before the index can be handed out
    // again.
    for (ColliderId c : s->colliders) {
      ColliderSlot& cs = colliders[c.index];
      cs.alive = false;
      ++cs.generation;
      cs.fixtures.clear();
      freeColliders.push_back(c.index);
    }
    s->colliders.clear();
    s->body = nullptr;
    s->alive = false;
    s->movePending = false;
    // Ids still waiting in pendingMoves or driven stop matching from here on, so those lists need
    // no cleaning.
    ++s->generation;
    freeBodies.push_back(id.index);
    --liveBodies;
  }

  // The fixtures are destroyed while the slot is still alive and its fixture list still complete.
  // Box2D reports End during that loop, when record() needs the current generation and touch()
  // needs the same list size as at Begin; clearing the list first would break the count of an edge
  // collider.
  void destroyColliderNow(ColliderId id) {
    ColliderSlot* c = collider(id);
    if (!c) return;
    BodySlot& b = bodies[c->body];
    for (b2Fixture* f : c->fixtures) b.body->DestroyFixture(f);
    c->fixtures.clear();
    c->alive = false;
    ++c->generation;
    auto& list = b.colliders;
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
    freeColliders.push_back(id.index);
  }

  // Makes one collider out of one or more shapes that share a slot, a tag and the trigger setting.
  // The callers pass shapes that live on their own stack, which works because CreateFixture()
  // clones them. A stale body or a locked world gives a null id.
  ColliderId addCollider(BodyId id, ColliderShape shape, const ColliderDesc& desc, std::span<const b2Shape* const> shapes) {
    BodySlot* b = body(id);
    if (!b) {
      log::warn("Cannot add a collider to an invalid body");
      return {};
    }
    if (locked()) {
      log::error("Cannot add a collider while the physics world is stepping");
      return {};
    }
    uint32_t index;
    if (!freeColliders.empty()) {
      index = freeColliders.back();
      freeColliders.pop_back();
    } else {
      index = static_cast<uint32_t>(colliders.size());
      colliders.emplace_back();
    }
    ColliderSlot& c = colliders[index];
    c.alive = true;
    c.trigger = desc.isTrigger;
    c.enabled = desc.enabled;
    c.shape = shape;
    // Clamped with a warning rather than refused: -1 becomes 0 and 40 becomes 31.
    // setColliderLayer() instead leaves the layer as it was.
    c.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    if (c.layer != desc.layer) log::warn("Physics layer {} out of range (0..31); using {}", desc.layer, c.layer);
    c.body = id.index;
    c.userId = desc.userId;
    for (const b2Shape* s : shapes) {
      b2FixtureDef fd;
      fd.shape = s;
      fd.isSensor = desc.isTrigger;
      fd.density = 0;
      fd.userData.pointer = fixtureTag(index, c);
      c.fixtures.push_back(b->body->CreateFixture(&fd));
    }
    ColliderId cid{index, c.generation};
    b->colliders.push_back(cid);
    return cid;
  }

  void refilter(const ColliderSlot& c) {
    // The slot index comes from the address, so the argument must be the element inside colliders,
    // not a copy of it.
    const uint32_t index = static_cast<uint32_t>(&c - colliders.data());
    for (b2Fixture* f : c.fixtures) {
      // The tag has to be rewritten before Refilter(), because ShouldCollide() reads the layer and
      // enabled flag from it. Refilter() marks existing contacts for a new check and lets the
      // broad phase look for new pairs.
      f->GetUserData().pointer = fixtureTag(index, c);
      f->Refilter();
    }
  }

  // --- queries ---------------------------------------------------------------------------------
  bool accepts(uint32_t ci, const QueryFilter& f) const {
    const ColliderSlot& c = colliders[ci];
    // With mask 0b101, a collider on layer 2 passes (0b101 >> 2 = 1) and one on layer 1 does not
    // (0b101 >> 1 = 0b10, low bit 0).
    if (!c.enabled || !((f.mask >> c.layer) & 1u)) return false;
    if (c.trigger && !f.hitTriggers) return false;
    // A null ignoreBody matches no collider, since no body slot has its index. The generation is
    // compared too, so a stale id does not hide the body that now uses the slot.
    return !(f.ignoreBody.index == c.body && bodies[c.body].generation == f.ignoreBody.generation);
  }

  // Converts a fixture at its body's current transform into the plain shape used by the geometry
  // tests. A move that is still queued is therefore not visible to queries.
  static WorldShape worldShape(const b2Fixture* f) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    WorldShape w;
    const b2Shape* s = f->GetShape();
    switch (s->GetType()) {
      case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(s);
        w.circle = true;
        w.center = fromB2(b2Mul(xf, c->m_p));
        w.radius = c->m_radius;
        break;
      }
      case b2Shape::e_polygon: {
        auto* p = static_cast<const b2PolygonShape*>(s);
        w.circle = false;
        w.count = p->m_count;
        // The vertices keep Box2D's counter-clockwise order, which the geometry code needs for its
        // edge normals to point outward.
        for (int i = 0; i < p->m_count; ++i) w.v[i] = fromB2(b2Mul(xf, p->m_vertices[i]));
        break;
      }
      case b2Shape::e_edge: {
        auto* e = static_cast<const b2EdgeShape*>(s);
        w.circle = false;
        w.count = 2;
        w.v[0] = fromB2(b2Mul(xf, e->m_vertex1));
        w.v[1] = fromB2(b2Mul(xf, e->m_vertex2));
        break;
      }
      default:
        break;
    }
    return w;
  }

  // The box around the shape at both ends of its travel. A circle of radius 0.5 at (0, 0) moved by
  // (2, 0) covers x from -0.5 to 2.5 and y from -0.5 to 0.5, each side widened by kSkin so that
  // shapes just touching the box are still offered as candidates.
  static b2AABB sweptBounds(const WorldShape& s, Vec2 d) {
    Vec2 lo, hi;
    if (s.circle) {
      lo = s.center - Vec2{s.radius, s.radius};
      hi = s.center + Vec2{s.radius, s.radius};
    } else {
      lo = hi = s.v[0];
      for (int i = 1; i < s.count; ++i) {
        lo = {std::min(lo.x, s.v[i].x), std::min(lo.y, s.v[i].y)};
        hi = {std::max(hi.x, s.v[i].x), std::max(hi.y, s.v[i].y)};
      }
    }
    b2AABB box;
    box.lowerBound = toB2(Vec2{std::min(lo.x, lo.x + d.x), std::min(lo.y, lo.y + d.y)} - Vec2{kSkin, kSkin});
    box.upperBound = toB2(Vec2{std::max(hi.x, hi.x + d.x), std::max(hi.y, hi.y + d.y)} + Vec2{kSkin, kSkin});
    return box;
  }

  // Tests one candidate fixture against the cast; appends to scratch. Returns the hit fraction or -1.
  float testFixture(const b2Fixture* f, const WorldShape& mover, Vec2 dir, Vec2 d, bool zeroLength,
                    const QueryFilter& filter, bool firstOnly) const {
    uint32_t ci = colliderIndex(f);
    if (!accepts(ci, filter)) return -1;
    SweepHit s;
    if (!zeroLength && mover.circle && mover.radius == 0 && f->GetType() == b2Shape::e_edge) {
      // Rays against walls: straight to the segment test (an edge cannot contain the origin).
      const b2Transform& xf = f->GetBody()->GetTransform();
      auto* e = static_cast<const b2EdgeShape*>(f->GetShape());
      // This is the result castAgainst() would reach too: its overlap test is false for a point
      // against a segment, and its sweep ends in the same raySegment() call.
      if (!physics::raySegment(mover.center, d, fromB2(b2Mul(xf, e->m_vertex1)), fromB2(b2Mul(xf, e->m_vertex2)), s))
        return -1;
    } else if (!physics::castAgainst(mover, dir, d, zeroLength, worldShape(f), s)) {
      return -1;
    }
    // With firstOnly, scratch never holds more than one entry, the earliest so far. That also
    // holds across several castShape() calls, so a body with many colliders still ends up with a
    // single best hit.
    QueryHit h{s.t, s.point, s.normal, ci};
    if (!firstOnly)
      scratch.push_back(h);
    else if (scratch.empty())
      scratch.push_back(h);
    else if (earlier(h, scratch[0]))
      scratch[0] = h;
    return h.t;
  }

  // Runs one shape's cast, appending candidate hits to scratch.
  void castShape(const WorldShape& mover, Vec2 dir, float distance, const QueryFilter& filter, bool firstOnly) const {
    if (!acceptQuery(mover.center, dir, distance, mover.radius)) return;
    // A distance of zero or less, or a zero direction, turns the cast into a pure overlap test.
    bool zeroLength = !(distance > 0) || dir.sqrLength() == 0;
    // The direction is expected to have unit length: toHit() reports fraction times distance,
    // which equals the real travel only then. With dir (1, 0) and distance 3, a hit at t = 0.5
    // lies 1.5 along the ray.
    Vec2 d = zeroLength ? Vec2{} : dir * distance;
    const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
    if (mover.circle && mover.radius == 0 && !zeroLength) {
      struct RayVisitor {
        const Impl* self;
        const WorldShape* mover;
        Vec2 dir, d;
        const QueryFilter* filter;
        bool firstOnly;
        const b2BroadPhase* bp;
        float RayCastCallback(const b2RayCastInput& in, int32 proxyId) {
          auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
          float t = self->testFixture(proxy->fixture, *mover, dir, d, false, *filter, firstOnly);
          // Returning a smaller fraction shortens the ray for the rest of the tree walk: after a
          // hit at 0.4, boxes beyond 0.4 are no longer visited. A return of 0, for a ray that
          // starts inside a shape, ends the walk. When all hits are wanted the length stays
          // unchanged.
          return (firstOnly && t >= 0 && t < in.maxFraction) ? t : in.maxFraction;
        }
      } v{this, &mover, dir, d, &filter, firstOnly, &bp};
      b2RayCastInput in;
      in.p1 = toB2(mover.center);
      in.p2 = toB2(mover.center + d);
      in.maxFraction = 1;
      bp.RayCast(&v, in);
      return;
    }
    struct BoxVisitor {
      const Impl* self;
      const WorldShape* mover;
      Vec2 dir, d;
      bool zeroLength;
      const QueryFilter* filter;
      bool firstOnly;
      const b2BroadPhase* bp;
      bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
        self->testFixture(proxy->fixture, *mover, dir, d, zeroLength, *filter, firstOnly);
        // Keeps the query going, because the order in which the tree offers boxes says nothing
        // about which shape is hit first.
        return true;
      }
    } v{this, &mover, dir, d, zeroLength, &filter, firstOnly, &bp};
    bp.Query(&v, sweptBounds(mover, d));
  }

  RaycastHit toHit(const QueryHit& q, float distance) const {
    const ColliderSlot& c = colliders[q.collider];
    RaycastHit h;
    h.point = q.point;
    h.normal = q.normal;
    h.fraction = q.t;
    // A negative length counts as zero, in line with the zero-length case in castShape().
    h.distance = q.t * (distance > 0 ? distance : 0);
    h.collider = colliderIdOf(q.collider);
    h.body = bodyIdOf(c.body);
    h.colliderUserId = c.userId;
    h.owner = bodies[c.body].owner;
    return h;
  }

  // On a miss, out is left untouched and the result is false.
  bool finishFirst(float distance, RaycastHit& out) const {
    if (scratch.empty()) return false;
    auto best = std::min_element(scratch.begin(), scratch.end(), earlier);
    out = toHit(*best, distance);
    scratch.clear();
    return true;
  }

  // Given (collider 4, t 0.5), (2, 0.3) and (4, 0.2), the first sort puts collider 2 before both
  // hits of 4, unique() keeps 4's hit at 0.2, and the second sort returns 4 at 0.2, then 2 at 0.3.
  // unique() removes only neighbours, so it depends on the first sort.
  int finishAll(float distance, std::span<RaycastHit> out) const {
    // One hit per collider (its nearest), then nearest first.
    std::sort(scratch.begin(), scratch.end(),
              [](const QueryHit& a, const QueryHit& b) { return a.collider < b.collider || (a.collider == b.collider && a.t < b.t); });
    scratch.erase(std::unique(scratch.begin(), scratch.end(),
                              [](const QueryHit& a, const QueryHit& b) { return a.collider == b.collider; }),
                  scratch.end());
    std::sort(scratch.begin(), scratch.end(), earlier);
    // A short output span keeps the nearest hits. The return value is the number written, not the
    // number found.
    int n = static_cast<int>(std::min(scratch.size(), out.size()));
    for (int i = 0; i < n; ++i) out[i] = toHit(scratch[i], distance);
    scratch.clear();
    return n;
  }

  // Appends the casts of a collider's fixtures (the collider's own body is ignored).
  bool castCollider(ColliderId id, Vec2 dir, float distance, const QueryFilter& filter, bool firstOnly) const {
    const ColliderSlot* c = collider(id);
    if (!c) return false;
    QueryFilter f = filter;
    // This replaces any ignoreBody the caller had set, so a collider cast cannot exclude a second
    // body.
    f.ignoreBody = bodyIdOf(c->body);
    for (const b2Fixture* fx : c->fixtures) castShape(worldShape(fx), dir, distance, f, firstOnly);
    return true;
  }
  void castBody(BodyId id, Vec2 dir, float distance, const QueryFilter& filter, bool firstOnly) const {
    const BodySlot* b = body(id);
    if (!b) return;
    for (ColliderId c : b->colliders) {
      const ColliderSlot& cs = colliders[c.index];
      // Disabled colliders and triggers of the body do not take part in its cast. castCollider()
      // itself makes no such check, so casting one of them directly works.
      if (cs.enabled && !cs.trigger) castCollider(c, dir, distance, filter, firstOnly);
    }
  }
};

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// The world is the first member of Impl and so is destroyed last, after the vectors that record()
// writes to; a callback at that point would use dead memory.
PhysicsWorld::~PhysicsWorld() {
  // Box2D may report End contacts while tearing down; nothing should be recorded any more.
  impl_->world.SetContactListener(nullptr);
}

void PhysicsWorld::setLayerName(int index, std::string_view name) { impl_->layers.setLayerName(index, name); }
int PhysicsWorld::layerIndex(std::string_view name) const { return impl_->layers.layerIndex(name); }
LayerMask PhysicsWorld::maskOf(std::initializer_list<std::string_view> names) const { return impl_->layers.maskOf(names); }
LayerMask PhysicsWorld::maskOf(std::span<const std::string> names) const { return impl_->layers.maskOf(names); }
bool PhysicsWorld::layersCollide(int a, int b) const { return impl_->layers.layersCollide(a, b); }
const LayerTable& PhysicsWorld::layers() const { return impl_->layers; }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  // An unchanged pair returns early and spares the refiltering below, which touches each fixture
  // on either layer.
  if (impl_->layers.layersCollide(a, b) == collide) return;
  impl_->layers.setLayersCollide(a, b, collide);
  // Box2D asks ShouldCollide() again only for refiltered fixtures, so without this loop contacts
  // that already exist would outlive the change.
  for (const auto& c : impl_->colliders)
    if (c.alive && (c.layer == a || c.layer == b)) impl_->refilter(c);
}

// Places a new body in a free slot, or in a new one at the end. An unusable position or angle does
// not make the call fail: the body is created at the origin with no rotation, and the id is valid.
BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  Impl& m = *impl_;
  if (m.locked()) {
    log::error("Cannot create a body while the physics world is stepping");
    return {};
  }
  b2BodyDef def;
  const bool placeable = m.accept(desc.position, desc.degrees, "create");
  def.type = desc.type == BodyType::Static ? b2_staticBody : desc.type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
  // A body asked for at an unusable place starts at the origin.
  def.position = placeable ? toB2(desc.position) : b2Vec2(0, 0);
  def.angle = placeable ? desc.degrees * kDeg2Rad : 0;
  def.gravityScale = 0;
  def.allowSleep = false;
  // This does not stop step() from turning the body, which it does through the angular velocity or
  // SetTransform().
  def.fixedRotation = true;
  uint32_t index;
  if (!m.freeBodies.empty()) {
    index = m.freeBodies.back();
    m.freeBodies.pop_back();
  } else {
    index = static_cast<uint32_t>(m.bodies.size());
    m.bodies.emplace_back();
  }
  def.userData.pointer = index;
  Impl::BodySlot& s = m.bodies[index];
  s.alive = true;
  s.type = desc.type;
  s.owner = desc.owner;
  s.body = m.world.CreateBody(&def);
  ++m.liveBodies;
  return {index, s.generation};
}

// Stale ids are ignored. During a contact handler the world is not locked, so the body goes at
// once and its End reports join the list being delivered.
void PhysicsWorld::destroyBody(BodyId body) {
  if (!impl_->body(body)) return;
  if (impl_->locked()) {
    impl_->deferredBodies.push_back(body);
    return;
  }
  impl_->destroyBodyNow(body);
}

bool PhysicsWorld::isValid(BodyId body) const { return impl_->body(body) != nullptr; }
BodyType PhysicsWorld::bodyType(BodyId body) const {
  auto* s = impl_->body(body);
  // An invalid id reads as Static, and the other getters likewise return an ordinary default, so a
  // caller that has to tell the difference must ask isValid().
  return s ? s->type : BodyType::Static;
}
void* PhysicsWorld::owner(BodyId body) const {
  auto* s = impl_->body(body);
  return s ? s->owner : nullptr;
}
void PhysicsWorld::setOwner(BodyId body, void* owner) {
  if (auto* s = impl_->body(body)) s->owner = owner;
}
// The span views the slot's own list, so adding or destroying a collider of this body can
// invalidate it.
std::span<const ColliderId> PhysicsWorld::colliders(BodyId body) const {
  auto* s = impl_->body(body);
  return s ? std::span<const ColliderId>(s->colliders) : std::span<const ColliderId>();
}

// Places the body at once and stops it. An unusable target is refused before anything changes,
// which also leaves an earlier queued move in force.
void PhysicsWorld::setTransform(BodyId body, Vec2 position, float degrees) {
  auto* s = impl_->body(body);
  if (!s) return;
  if (!impl_->accept(position, degrees, "place")) return;
  if (impl_->locked()) {
    movePosition(body, position, degrees);
    return;
  }
  s->body->SetTransform(toB2(position), degrees * kDeg2Rad);
  s->body->SetLinearVelocity(b2Vec2(0, 0));
  s->body->SetAngularVelocity(0);
  // Cancels a queued move, which would otherwise pull the body away again in the next step. Its
  // entry stays in pendingMoves and is skipped there.
  s->movePending = false;
}

// Returns the place Box2D holds now; a target given to movePosition() shows up only after the next
// step. An invalid id gives the origin with no rotation.
Transform2D PhysicsWorld::getTransform(BodyId body) const {
  auto* s = impl_->body(body);
  if (!s) return {};
  return {fromB2(s->body->GetPosition()), s->body->GetAngle() * kRad2Deg};
}

// The last request before a step wins: calls for (1, 0) and then (2, 0) leave one queue entry with
// target (2, 0).
void PhysicsWorld::movePosition(BodyId body, Vec2 position, float degrees) {
  auto* s = impl_->body(body);
  if (!s) return;
  if (!impl_->accept(position, degrees, "move")) return;
  s->move = {position, degrees};
  if (!s->movePending) {
    s->movePending = true;
    impl_->pendingMoves.push_back(body);
  }
}

ColliderId PhysicsWorld::addCircle(BodyId body, float radius, const ColliderDesc& desc) {
  // Written as a negated comparison so that NaN is refused as well; addBox() does the same.
  if (!(radius > 0)) {
    log::warn("Circle collider radius must be positive (got {})", radius);
    return {};
  }
  b2CircleShape s;
  s.m_radius = radius;
  s.m_p = toB2(desc.offset);
  const b2Shape* list[] = {&s};
  return impl_->addCollider(body, ColliderShape::Circle, desc, list);
}

ColliderId PhysicsWorld::addBox(BodyId body, Vec2 size, const ColliderDesc& desc) {
  if (!(size.x > 0) || !(size.y > 0)) {
    log::warn("Box collider size must be positive (got {} x {})", size.x, size.y);
    return {};
  }
  b2PolygonShape s;
  // SetAsBox() takes half extents, so a 2 x 1 box is passed as 1 and 0.5.
  s.SetAsBox(size.x * 0.5f, size.y * 0.5f, toB2(desc.offset), desc.degrees * kDeg2Rad);
  const b2Shape* list[] = {&s};
  return impl_->addCollider(body, ColliderShape::Box, desc, list);
}

ColliderId PhysicsWorld::addEdges(BodyId body, std::span<const Vec2> points, bool loop, const ColliderDesc& desc) {
  if (points.size() < (loop ? 3u : 2u)) {
    log::warn("Edge collider needs at least {} points (got {})", loop ? 3 : 2, points.size());
    return {};
  }
  // Four points make four segments as a loop and three as an open line. The modulo below matters
  // only for the closing segment of a loop, which runs from the last point back to the first.
  size_t n = loop ? points.size() : points.size() - 1;
  std::vector<b2EdgeShape> edges;
  edges.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = points[i] + desc.offset, b = points[(i + 1) % points.size()] + desc.offset;
    if ((b - a).sqrLength() < b2_linearSlop * b2_linearSlop) continue;  // Box2D rejects degenerate edges
    edges.emplace_back();
    edges.back().SetTwoSided(toB2(a), toB2(b));
  }
  if (edges.empty()) {
    log::warn("Edge collider has no segment longer than {} m", b2_linearSlop);
    return {};
  }
  // The pointers are gathered once edges has stopped growing, so no reallocation can leave them
  // dangling.
  std::vector<const b2Shape*> list;
  for (auto& e : edges) list.push_back(&e);
  return impl_->addCollider(body, ColliderShape::Edges, desc, list);
}

void PhysicsWorld::destroyCollider(ColliderId collider) {
  if (!impl_->collider(collider)) return;
  if (impl_->locked()) {
    impl_->deferredColliders.push_back(collider);
    return;
  }
  impl_->destroyColliderNow(collider);
}

bool PhysicsWorld::isValid(ColliderId collider) const { return impl_->collider(collider) != nullptr; }
BodyId PhysicsWorld::bodyOf(ColliderId collider) const {
  auto* c = impl_->collider(collider);
  return c ? impl_->bodyIdOf(c->body) : BodyId{};
}
uint64_t PhysicsWorld::userIdOf(ColliderId collider) const {
  auto* c = impl_->collider(collider);
  return c ? c->userId : 0;
}
ColliderShape PhysicsWorld::shapeOf(ColliderId collider) const {
  auto* c = impl_->collider(collider);
  return c ? c->shape : ColliderShape::Circle;
}
bool PhysicsWorld::isTrigger(ColliderId collider) const {
  auto* c = impl_->collider(collider);
  return c && c->trigger;
}
// Queries see the change at once, because accepts() reads the slot. Contacts begin or end only
// when the next step updates them.
void PhysicsWorld::setColliderEnabled(ColliderId collider, bool enabled) {
  auto* c = impl_->collider(collider);
  if (!c || c->enabled == enabled) return;
  c->enabled = enabled;
  impl_->refilter(*c);
}
bool PhysicsWorld::colliderEnabled(ColliderId collider) const {
  auto* c = impl_->collider(collider);
  return c && c->enabled;
}
void PhysicsWorld::setColliderLayer(ColliderId collider, int layer) {
  auto* c = impl_->collider(collider);
  if (!c) return;
  if (layer < 0 || layer >= kLayerCount) {
    log::warn("Physics layer {} out of range (0..31)", layer);
    return;
  }
  c->layer = layer;
  impl_->refilter(*c);
}
int PhysicsWorld::colliderLayer(ColliderId collider) const {
  auto* c = impl_->collider(collider);
  return c ? c->layer : -1;
}

// The order matters: targets are turned into motion, contacts are updated, deferred destruction
// adds its End reports, and only then are reports delivered, with the bodies already at their
// final places.
void PhysicsWorld::step(float dt) {
  Impl& m = *impl_;
  if (m.stepping || m.dispatching) {
    log::error("PhysicsWorld::step called from inside a step or contact handler; ignored");
    return;
  }
  // The negated test also catches NaN. An ignored step leaves queued moves and undelivered End
  // reports waiting for the next valid one.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Moved bodies are driven: each gets the velocity that brings it to its requested place at the end
  // of this step, so the broad phase sees the motion and extends their boxes ahead of it. Long jumps
  // and sharp turns are teleports instead.
  for (BodyId id : m.pendingMoves) {
    Impl::BodySlot* s = m.body(id);
    if (!s || !s->movePending) continue;
    // Cleared at once, because a body can be queued twice, by a move, a setTransform() and another
    // move; the second entry is then skipped.
    s->movePending = false;
    b2Body* b = s->body;
    const b2Vec2 from = b->GetPosition();
    const float angle = b->GetAngle(), toAngle = s->move.degrees * kDeg2Rad;
    const Vec2 to = s->move.position;
    const float dx = to.x - from.x, dy = to.y - from.y;
    // A move from (0, 0) to (0.6, 0.6) has squared length 0.72 and is driven; one to (0.8, 0.8)
    // has 1.28 and is a teleport. The turn is tested separately, so a long turn on the spot
    // teleports too.
    if (dx * dx + dy * dy > kMaxDrivenTravel * kMaxDrivenTravel || !(std::fabs(toAngle - angle) <= kMaxDrivenTurn)) {
      b->SetTransform(toB2(to), toAngle);
      b->SetLinearVelocity(b2Vec2(0, 0));
      b->SetAngularVelocity(0);
      continue;
    }
    b->SetLinearVelocity(b2Vec2(reachingVelocity(from.x, to.x, dt), reachingVelocity(from.y, to.y, dt)));
    b->SetAngularVelocity(reachingVelocity(angle, toAngle, dt));
    m.driven.push_back(id);
  }
  m.pendingMoves.clear();
  m.stepping = true;
  // Box2D updates its contacts before it integrates: for driven bodies those are the positions of the
  // step's start, so what it reports there is provisional, and a second update at the end positions
  // (a step of no time) settles it: every report of a step is about where the bodies are after it.
  const bool settle = !m.driven.empty();
  m.recordProvisional = settle;
  m.world.Step(dt, kVelocityIterations, kPositionIterations);
  m.recordProvisional = false;
  if (settle) {
    for (BodyId id : m.driven) {
      Impl::BodySlot* s = m.body(id);
      if (!s) continue;
      b2Body* b = s->body;
      const Vec2 to = s->move.position;
      const float toAngle = s->move.degrees * kDeg2Rad;
      // Exactly where it was asked to be (a rounding the velocity could not absorb is placed).
      if (b->GetPosition().x != to.x || b->GetPosition().y != to.y || b->GetAngle() != toAngle)
        b->SetTransform(toB2(to), toAngle);
      // The velocity served this one step only. Left in place, it would carry the body on in the
      // next step without a new request.
      b->SetLinearVelocity(b2Vec2(0, 0));
      b->SetAngularVelocity(0);
    }
    m.driven.clear();
    m.finalUpdate = true;
    // With a time step of zero Box2D updates contacts but integrates nothing, so the bodies stay
    // exactly where the loop above put them.
    m.world.Step(0, kVelocityIterations, kPositionIterations);
    m.finalUpdate = false;
    m.refreshProvisionalBegins();
  }
  m.stepping = false;
  // The world is unlocked by now. Both functions check the handle first, so an id queued twice, or
  // one whose body or collider has already gone, does nothing the second time.
  for (ColliderId c : m.deferredColliders) m.destroyColliderNow(c);
  m.deferredColliders.clear();
  for (BodyId b : m.deferredBodies) m.destroyBodyNow(b);
  m.deferredBodies.clear();
  // Handlers run with the world unlocked and may create, destroy, move and query; only a nested
  // step() is refused.
  m.dispatch();
}

void PhysicsWorld::setContactHandler(std::function<void(const ContactReport&)> handler) {
  if (impl_->dispatching) {
    impl_->nextHandler = std::move(handler);
    impl_->handlerQueued = true;
    return;
  }
  impl_->handler = std::move(handler);
}

bool PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, RaycastHit& hit, const QueryFilter& filter) const {
  // A default WorldShape is a circle of radius zero, which the cast code treats as a ray.
  WorldShape ray;
  ray.center = origin;
  impl_->castShape(ray, direction, distance, filter, true);
  return impl_->finishFirst(distance, hit);
}

int PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance, std::span<RaycastHit> hits,
                             const QueryFilter& filter) const {
  WorldShape ray;
  ray.center = origin;
  impl_->castShape(ray, direction, distance, filter, false);
  return impl_->finishAll(distance, hits);
}

bool PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2 direction, float distance, RaycastHit& hit,
                              const QueryFilter& filter) const {
  WorldShape c;
  c.center = origin;
  // A negative radius becomes zero, which makes this a plain ray cast.
  c.radius = std::max(radius, 0.0f);
  impl_->castShape(c, direction, distance, filter, true);
  return impl_->finishFirst(distance, hit);
}

int PhysicsWorld::circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, std::span<RaycastHit> hits,
                                const QueryFilter& filter) const {
  WorldShape c;
  c.center = origin;
  c.radius = std::max(radius, 0.0f);
  impl_->castShape(c, direction, distance, filter, false);
  return impl_->finishAll(distance, hits);
}

// A stale collider casts nothing, so scratch stays empty and the result is false, just like a
// miss.
bool PhysicsWorld::colliderCast(ColliderId collider, Vec2 direction, float distance, RaycastHit& hit,
                                const QueryFilter& filter) const {
  impl_->castCollider(collider, direction, distance, filter, true);
  return impl_->finishFirst(distance, hit);
}

int PhysicsWorld::colliderCastAll(ColliderId collider, Vec2 direction, float distance, std::span<RaycastHit> hits,
                                  const QueryFilter& filter) const {
  impl_->castCollider(collider, direction, distance, filter, false);
  return impl_->finishAll(distance, hits);
}

bool PhysicsWorld::bodyCast(BodyId body, Vec2 direction, float distance, RaycastHit& hit, const QueryFilter& filter) const {
  impl_->castBody(body, direction, distance, filter, true);
  return impl_->finishFirst(distance, hit);
}

int PhysicsWorld::bodyCastAll(BodyId body, Vec2 direction, float distance, std::span<RaycastHit> hits,
                              const QueryFilter& filter) const {
  impl_->castBody(body, direction, distance, filter, false);
  return impl_->finishAll(distance, hits);
}

// Finds the colliders whose shape overlaps the circle, nearest first, one entry each. It uses its
// own list and does its own sorting, since results are ranked by distance from the centre and not
// by a cast fraction.
int PhysicsWorld::overlapCircle(Vec2 center, float radius, std::span<OverlapHit> hits, const QueryFilter& filter) const {
  const Impl& m = *impl_;
  if (!m.acceptQuery(center, {}, 0, radius)) return 0;
  WorldShape probe;
  probe.center = center;
  probe.radius = std::max(radius, 0.0f);
  auto& found = m.overlapScratch;
  struct Visitor {
    const Impl* self;
    const WorldShape* probe;
    const QueryFilter* filter;
    std::vector<OverlapHit>* found;
    const b2BroadPhase* bp;
    bool QueryCallback(int32 proxyId) {
      auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
      uint32_t ci = Impl::colliderIndex(proxy->fixture);
      // Returning true here only passes over this candidate; false would end the whole query.
      if (!self->accepts(ci, *filter)) return true;
      WorldShape target = Impl::worldShape(proxy->fixture);
      if (!physics::overlaps(*probe, target, 0)) return true;
      const auto& c = self->colliders[ci];
      // The signed distance is negative inside a circle or polygon, so it is raised to zero: a
      // centre 0.3 deep inside a box reports 0.
      found->push_back({self->colliderIdOf(ci), self->bodyIdOf(c.body), c.userId, self->bodies[c.body].owner,
                        std::max(physics::signedDistance(target, probe->center), 0.0f)});
      return true;
    }
  };
  const b2BroadPhase& bp = m.world.GetContactManager().m_broadPhase;
  Visitor v{&m, &probe, &filter, &found, &bp};
  bp.Query(&v, Impl::sweptBounds(probe, {}));
  auto byCollider = [](const OverlapHit& a, const OverlapHit& b) {
    return a.collider.index < b.collider.index || (a.collider.index == b.collider.index && a.distance < b.distance);
  };
  // An edge collider can be found once per segment. Sorting by collider and then distance puts its
  // nearest segment first, and that is the one unique() keeps.
  std::sort(found.begin(), found.end(), byCollider);
  found.erase(std::unique(found.begin(), found.end(),
                          [](const OverlapHit& a, const OverlapHit& b) { return a.collider.index == b.collider.index; }),
              found.end());
  std::sort(found.begin(), found.end(), [](const OverlapHit& a, const OverlapHit& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.collider.index < b.collider.index);
  });
  int n = static_cast<int>(std::min(found.size(), hits.size()));
  std::copy_n(found.begin(), n, hits.begin());
  found.clear();
  return n;
}

int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }
// Counts collider pairs, not reports, and only as they are dispatched. Pairs undone within their
// step are left out, while those that begin without a handler set are counted.
uint64_t PhysicsWorld::contactsBegun() const { return impl_->begun; }
// Counts broad-phase entries, one per fixture, so an edge collider with four segments adds four.
int PhysicsWorld::shapeCount() const { return impl_->world.GetProxyCount(); }

}  // namespace dl
