// Physics layer against bare Box2D doing the same work, to keep the wrapper's overhead in view.
//  Movers: N circles (r = 0.3) moved by position every step inside a 10 x 18 box of edges; each does
//          one circle cast along its motion per step and bounces off the walls. Arg: 1 = the movers
//          also touch each other (many contacts), 0 = they touch walls only.
//  Bounce: one ray reflected 31 times inside the box. Arg: movers present on another layer (0/1000).
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace {

using dl::Vec2;

constexpr int kMovers = 1000;
constexpr float kRadius = 0.3f;
constexpr float kDt = 0.02f;
constexpr float kHalfW = 5, kHalfH = 9;

// Positions and velocities by mover index. Both scenes advance these themselves and hand the
// resulting position to the physics body, so this is the authoritative state of a mover.
struct Start {
  std::vector<Vec2> pos, vel;
};

// The seed is fixed, so the wrapper and the bare scene start from identical movers and their times
// can be compared.
Start makeStart(int n) {
  Start s;
  uint32_t seed = 7;
  // A linear congruential generator: the 32-bit state wraps by itself, and the division scales it
  // to the range 0 to 1.
  auto rnd = [&] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0f; };
  for (int i = 0; i < n; ++i) {
    // Centres stay within 4.5 and 8.5 of the middle, 0.5 from the walls, so no circle of radius
    // 0.3 starts inside one.
    s.pos.push_back({(rnd() * 2 - 1) * (kHalfW - 0.5f), (rnd() * 2 - 1) * (kHalfH - 0.5f)});
    float a = rnd() * 6.2831853f;
    // A unit heading times 3 gives 3 units/s, or 0.06 units in a step of 0.02 s.
    s.vel.push_back(Vec2{std::cos(a), std::sin(a)} * 3.0f);
  }
  return s;
}

const Vec2 kCorners[] = {{-kHalfW, -kHalfH}, {kHalfW, -kHalfH}, {kHalfW, kHalfH}, {-kHalfW, kHalfH}};

// --- the wrapper ---------------------------------------------------------------------------------

struct WrapperScene {
  dl::PhysicsWorld world;
  std::vector<dl::BodyId> bodies;
  Start s;
  dl::QueryFilter walls;
  long contacts = 0;

  WrapperScene(int movers, bool selfCollide) : s(makeStart(movers)) {
    world.setLayerName(1, "Wall");
    world.setLayerName(2, "Mover");
    world.setLayersCollide(2, 2, selfCollide);
    // The mask is looked up by name, so the layers have to be named first. It limits the casts and
    // rays to walls, whatever movers are in the way.
    walls = {world.maskOf({"Wall"})};
    dl::BodyId box = world.createBody({dl::BodyType::Static, {}, 0, nullptr});
    world.addEdges(box, kCorners, true, {.layer = 1});
    for (int i = 0; i < movers; ++i) {
      bodies.push_back(world.createBody({dl::BodyType::Moved, s.pos[i], 0, nullptr}));
      world.addCircle(bodies.back(), kRadius, {.userId = uint64_t(i), .layer = 2});
    }
    // The comparison adds 1 for a Begin and 0 for other phases. The handler captures this, so the
    // scene must stay at its address while the world can report contacts.
    world.setContactHandler([this](const dl::ContactReport& r) { contacts += r.phase == dl::ContactPhase::Begin; });
  }

  void frame() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Vec2& p = s.pos[i];
      Vec2& v = s.vel[i];
      dl::RaycastHit hit;
      // On a hit the mover does not stop at the wall: it spends the whole step on the reflected
      // velocity.
      if (world.circleCast(p, kRadius, v.normalized(), v.length() * kDt, hit, walls)) v = Vec2::reflect(v, hit.normal);
      p += v * kDt;
      world.movePosition(bodies[i], p, 0);
    }
    world.step(kDt);
  }
};

void BM_Wrapper_Movers(benchmark::State& state) {
  dl::log::setQuiet(true);
  WrapperScene scene(kMovers, state.range(0) != 0);
  // One second of simulated time before timing starts. Contacts from these frames stay in the
  // reported counter, which is a running total and not a rate.
  for (int i = 0; i < 50; ++i) scene.frame();
  for (auto _ : state) scene.frame();
  state.counters["contacts"] = double(scene.contacts);
}
BENCHMARK(BM_Wrapper_Movers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Wrapper_Bounce31(benchmark::State& state) {
  // The movers are created but never stepped here; they only add shapes that the ray has to be
  // filtered against.
  WrapperScene scene(int(state.range(0)), false);
  float sum = 0;
  for (auto _ : state) {
    // An oblique start direction, so the path visits different walls instead of bouncing between
    // two.
    Vec2 p{0.1f, 0.2f}, d = Vec2{0.37f, 0.93f}.normalized();
    for (int b = 0; b < 31; ++b) {
      dl::RaycastHit hit;
      if (!scene.world.raycast(p, d, 100, hit, scene.walls)) break;
      p = hit.point;
      d = dl::PhysicsWorld::reflect(d, hit.normal);
      sum += hit.distance;
    }
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Wrapper_Bounce31)->Arg(0)->Arg(kMovers)->Unit(benchmark::kMicrosecond);

// --- bare Box2D, the same work ---------------------------------------------------------------------

constexpr uint16 kWallBit = 1, kMoverBit = 2;

struct BareListener : b2ContactListener {
  long contacts = 0;
  void BeginContact(b2Contact*) override { ++contacts; }
  // Disabling the contact before it is solved keeps Box2D from pushing bodies apart, while
  // BeginContact still counts the touch.
  void PreSolve(b2Contact* c, const b2Manifold*) override { c->SetEnabled(false); }
};

// Circle cast against the walls: broad-phase box query, then b2ShapeCast per candidate.
struct BareCircleCast : b2QueryCallback {
  // The proxy points at the vertex inside the circle shape it was set from, so that shape must
  // outlive the cast.
  b2DistanceProxy circle;
  b2Transform from;
  b2Vec2 translation;
  // A cast fraction is at most 1, so 2 means that nothing was hit.
  float best = 2;
  b2Vec2 normal;
  bool ReportFixture(b2Fixture* f) override {
    // A box query does not apply the fixtures' collision filters, so movers have to be skipped
    // here.
    if (!(f->GetFilterData().categoryBits & kWallBit)) return true;
    b2ShapeCastInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB = circle;
    in.transformA = f->GetBody()->GetTransform();
    in.transformB = from;
    in.translationB = translation;
    b2ShapeCastOutput out;
    // Candidates arrive in no useful order, so the smallest fraction wins: near a corner, walls at
    // 0.7 and 0.4 leave 0.4.
    if (b2ShapeCast(&out, &in) && out.lambda < best) {
      best = out.lambda;
      normal = out.normal;
    }
    return true;
  }
};

struct BareRay : b2RayCastCallback {
  float fraction = 2;
  b2Vec2 point, normal;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
    // Returning -1 ignores this fixture and lets the ray continue.
    if (!(f->GetFilterData().categoryBits & kWallBit)) return -1;
    fraction = frac;
    point = p;
    normal = n;
    // Returning the fraction clips the ray there, so a later report can only be nearer and the
    // last one stored is the closest wall.
    return frac;
  }
};

struct BareScene {
  b2World world{b2Vec2(0, 0)};
  BareListener listener;
  std::vector<b2Body*> bodies;
  Start s;
  b2CircleShape circle;

  BareScene(int movers, bool selfCollide) : s(makeStart(movers)) {
    world.SetContactListener(&listener);
    // The movers carry zero velocity, which Box2D would take for rest and put to sleep.
    world.SetAllowSleeping(false);
    b2BodyDef wd;
    b2Body* box = world.CreateBody(&wd);
    for (int i = 0; i < 4; ++i) {
      b2EdgeShape e;
      // The modulo closes the box: for i = 3 the edge runs from corner 3 back to corner 0.
      Vec2 a = kCorners[i], b = kCorners[(i + 1) % 4];
      e.SetTwoSided({a.x, a.y}, {b.x, b.y});
      b2FixtureDef fd;
      fd.shape = &e;
      fd.filter.categoryBits = kWallBit;
      fd.filter.maskBits = kMoverBit;
      box->CreateFixture(&fd);
    }
    // Set before the loop because CreateFixture copies the shape. The same member later serves as
    // the probe of the circle casts.
    circle.m_radius = kRadius;
    for (int i = 0; i < movers; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position = {s.pos[i].x, s.pos[i].y};
      bd.gravityScale = 0;
      bd.allowSleep = false;
      bd.fixedRotation = true;
      b2Body* body = world.CreateBody(&bd);
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.filter.categoryBits = kMoverBit;
      // Two fixtures collide only if each mask accepts the other's category, so leaving out the
      // mover bit lets movers pass through each other.
      fd.filter.maskBits = selfCollide ? (kWallBit | kMoverBit) : kWallBit;
      body->CreateFixture(&fd);
      bodies.push_back(body);
    }
  }

  void frame() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Vec2& p = s.pos[i];
      Vec2& v = s.vel[i];
      BareCircleCast cast;
      cast.circle.Set(&circle, 0);
      cast.from.Set({p.x, p.y}, 0);
      Vec2 t = v * kDt;
      cast.translation = {t.x, t.y};
      b2AABB box;
      // The box spans the circle at both ends of its motion. With p.x = 4.68 and t.x = 0.06 it
      // runs from 4.38 to 5.04 and so takes in the wall at 5.
      box.lowerBound = {std::min(p.x, p.x + t.x) - kRadius, std::min(p.y, p.y + t.y) - kRadius};
      box.upperBound = {std::max(p.x, p.x + t.x) + kRadius, std::max(p.y, p.y + t.y) + kRadius};
      world.QueryAABB(&cast, box);
      if (cast.best <= 1) v = Vec2::reflect(v, {cast.normal.x, cast.normal.y});
      p += v * kDt;
      bodies[i]->SetTransform({p.x, p.y}, 0);
      // The step's motion is already in the new transform; a velocity left on the body would make
      // Step move it further.
      bodies[i]->SetLinearVelocity({0, 0});
    }
    world.Step(kDt, 8, 3);
  }
};

void BM_Bare_Movers(benchmark::State& state) {
  BareScene scene(kMovers, state.range(0) != 0);
  for (int i = 0; i < 50; ++i) scene.frame();
  for (auto _ : state) scene.frame();
  state.counters["contacts"] = double(scene.listener.contacts);
}
BENCHMARK(BM_Bare_Movers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Bare_Bounce31(benchmark::State& state) {
  BareScene scene(int(state.range(0)), false);
  float sum = 0;
  for (auto _ : state) {
    b2Vec2 p{0.1f, 0.2f};
    Vec2 d = Vec2{0.37f, 0.93f}.normalized();
    for (int b = 0; b < 31; ++b) {
      BareRay ray;
      // 100 units is longer than the box's diagonal of about 20.6, so a ray from inside always
      // reaches a wall. The direction has length 1, which makes fraction times 100 the distance.
      scene.world.RayCast(&ray, p, p + 100 * b2Vec2{d.x, d.y});
      if (ray.fraction > 1) break;
      Vec2 r = Vec2::reflect(d, {ray.normal.x, ray.normal.y});
      sum += ray.fraction * 100;
      d = r;
      p = ray.point + 1e-4f * ray.normal;  // step off the wall so the next ray does not hit it again
    }
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Bare_Bounce31)->Arg(0)->Arg(kMovers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
