#pragma once
// The arena's shared workload on bare Box2D, the floor the game is measured against: a b2World with a
// 10 x 18 box of edges and N dynamic circles (r = 0.3) at 3 units/s from seeded positions and headings,
// bouncing off the walls by the contact normal (not off each other, by collision filter); every frame
// one reflected ray of length 40 from the centre, its direction turning 7 degrees a frame (at most 31
// wall contacts, the game planner's rule), and one overlap query of radius 1 at the centre; physics at
// 0.02 s from an accumulator of 1/60 s frames; 300 warm-up frames, then the measured ones.
//
// Two ways to move the bodies: by placing them at their next position every step (what the game used
// to do) or by setting their velocity (the plain use of the library: the limit).
// Usage of a program built on it: PROGRAM [--runs R] [FRAMES] [N...]; prints one `result` line per N
// (medians of R runs) in the format of `dashline --bench arena`.
#include <box2d/box2d.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/platform/Random.h"

namespace bare {

inline std::atomic<uint64_t> allocations{0};

enum class Move { Position, Velocity };

constexpr float kHalfW = 5, kHalfH = 9, kRadius = 0.3f, kSpeed = 3, kStep = 0.02f, kFrame = 1.0f / 60.0f;
constexpr float kClearance = 0.5f, kRayLength = 40, kTurnDegrees = 7, kOverlapRadius = 1;
constexpr uint16_t kWallBits = 0x0001, kEnemyBits = 0x0002;
constexpr int kMaxReflections = 30;  // repetitions after the first contact: 31 contact points
constexpr float kWallAvoidance = 0.1f, kRayOffset = 0.05f;
constexpr int kWarmup = 300;

struct Mover {
  b2Body* body;
  b2Vec2 heading;
};

class Bounces : public b2ContactListener {
 public:
  std::vector<Mover>* movers = nullptr;
  uint64_t contacts = 0;
  void BeginContact(b2Contact* c) override {
    b2Fixture* a = c->GetFixtureA();
    b2Fixture* b = c->GetFixtureB();
    b2Fixture* mover = a->GetFilterData().categoryBits == kEnemyBits ? a : b;
    if (mover == (a == mover ? b : a)) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    b2Vec2 n = mover == b ? wm.normal : -wm.normal;  // from the wall towards the mover
    auto& m = (*movers)[mover->GetBody()->GetUserData().pointer];
    m.heading = n;
    ++contacts;
  }
};

struct ClosestWall : public b2RayCastCallback {
  bool hit = false;
  b2Vec2 point, normal;
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
    if (!(f->GetFilterData().categoryBits & kWallBits)) return -1;
    hit = true;
    point = p;
    normal = n;
    fraction = fr;
    return fr;
  }
};

inline bool ray(b2World& w, b2Vec2 from, b2Vec2 travel, ClosestWall& out, float& dist) {
  out = ClosestWall{};
  float len = travel.Length();
  if (len <= 0) return false;
  w.RayCast(&out, from, from + travel);
  dist = out.fraction * len;
  return out.hit;
}

// The game's reflected dash: returns the number of wall contacts.
inline int reflectedDash(b2World& w, b2Vec2 start, b2Vec2 dir) {
  ClosestWall h;
  float dist = 0;
  if (!ray(w, start, dir, h, dist)) return 0;
  b2Vec2 travel = dir;
  int contacts = 0;
  b2Vec2 p;
  for (int i = 0;; ++i) {
    p = h.point + kWallAvoidance * h.normal;
    ++contacts;
    b2Vec2 d = travel;
    d.Normalize();
    b2Vec2 n = h.normal;
    n.Normalize();
    b2Vec2 r = d - 2 * b2Dot(d, n) * n;
    r.Normalize();
    float left = travel.Length() - dist;
    travel = left * r;
    if (i >= kMaxReflections || !ray(w, p + kRayOffset * travel, travel, h, dist)) break;
  }
  return contacts;
}

// Enemies whose shape overlaps the circle of radius r at c.
struct Overlaps : public b2QueryCallback {
  b2CircleShape probe;
  b2Transform at;
  int found = 0;
  bool ReportFixture(b2Fixture* f) override {
    if (!(f->GetFilterData().categoryBits & kEnemyBits)) return true;
    if (b2TestOverlap(&probe, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) ++found;
    return true;
  }
};

inline int overlapAtCentre(b2World& w) {
  Overlaps q;
  q.probe.m_radius = kOverlapRadius;
  q.at.SetIdentity();
  b2AABB box;
  box.lowerBound.Set(-kOverlapRadius, -kOverlapRadius);
  box.upperBound.Set(kOverlapRadius, kOverlapRadius);
  w.QueryAABB(&q, box);
  return q.found;
}

struct Run {
  double cpuUs = 0, wallUs = 0, allocsPerFrame = 0;
  uint64_t contacts = 0, rayHits = 0, overlaps = 0;
};

inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline Run runOnce(Move how, int n, long frames) {
  b2World world(b2Vec2(0, 0));
  world.SetAllowSleeping(false);
  b2BodyDef wd;
  b2Body* walls = world.CreateBody(&wd);
  b2Vec2 c[4] = {{-kHalfW, -kHalfH}, {kHalfW, -kHalfH}, {kHalfW, kHalfH}, {-kHalfW, kHalfH}};
  for (int i = 0; i < 4; ++i) {
    b2EdgeShape e;
    e.SetTwoSided(c[i], c[(i + 1) % 4]);
    b2FixtureDef fd;
    fd.shape = &e;
    fd.filter.categoryBits = kWallBits;
    fd.filter.maskBits = kEnemyBits;
    walls->CreateFixture(&fd);
  }
  std::vector<Mover> movers;
  movers.reserve(size_t(n));
  // The same seeded draws as the game's arena bench.
  dl::Random rng(1, 0xbe4c'0a7e'4a11'0001ULL);
  const float mx = kHalfW - kClearance, my = kHalfH - kClearance;
  for (int i = 0; i < n; ++i) {
    float x = rng.range(-mx, mx), y = rng.range(-my, my);
    dl::Vec2 h = rng.onUnitCircle();
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(x, y);
    bd.fixedRotation = true;
    bd.allowSleep = false;
    bd.userData.pointer = uintptr_t(i);
    b2Body* b = world.CreateBody(&bd);
    b2CircleShape s;
    s.m_radius = kRadius;
    b2FixtureDef fd;
    fd.shape = &s;
    fd.density = 1;
    fd.filter.categoryBits = kEnemyBits;
    fd.filter.maskBits = kWallBits;
    b->CreateFixture(&fd);
    movers.push_back({b, b2Vec2(h.x, h.y)});
  }
  Bounces listener;
  listener.movers = &movers;
  world.SetContactListener(&listener);

  float acc = 0;
  long frame = 0;
  uint64_t rays = 0, overlaps = 0;
  auto frameWork = [&] {
    acc += kFrame;
    while (acc >= kStep) {
      acc -= kStep;
      for (auto& m : movers) {
        if (how == Move::Position) {
          b2Vec2 p = m.body->GetPosition() + (kSpeed * kStep) * m.heading;
          m.body->SetTransform(p, 0);
          m.body->SetLinearVelocity(b2Vec2(0, 0));
        } else {
          m.body->SetLinearVelocity(kSpeed * m.heading);
        }
      }
      world.Step(kStep, 8, 3);
    }
    float a = float(frame) * kTurnDegrees * b2_pi / 180;
    rays += uint64_t(reflectedDash(world, b2Vec2(0, 0), kRayLength * b2Vec2(std::cos(a), std::sin(a))));
    overlaps += uint64_t(overlapAtCentre(world));
    ++frame;
  };
  for (int i = 0; i < kWarmup; ++i) frameWork();
  listener.contacts = 0;
  rays = overlaps = 0;
  const uint64_t alloc0 = allocations.load();
  const double cpu0 = cpuSeconds();
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < frames; ++i) frameWork();
  auto t1 = std::chrono::steady_clock::now();
  const double cpu1 = cpuSeconds();
  Run r;
  const double f = double(std::max(1L, frames));
  r.allocsPerFrame = double(allocations.load() - alloc0) / f;
  r.cpuUs = (cpu1 - cpu0) * 1e6 / f;
  r.wallUs = std::chrono::duration<double, std::micro>(t1 - t0).count() / f;
  r.contacts = listener.contacts;
  r.rayHits = rays;
  r.overlaps = overlaps;
  return r;
}

inline int run(Move how, int argc, char** argv) {
  int runs = 3, first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
    runs = std::max(1, std::atoi(argv[2]));
    first = 3;
  }
  long frames = argc > first ? std::atol(argv[first]) : 3000;
  std::vector<int> counts;
  for (int i = first + 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10, 100, 1000, 3000};
  std::printf("bare Box2D, bodies moved by %s; %ld frames after %d warm-up, median of %d runs\n",
              how == Move::Position ? "position" : "velocity", frames, kWarmup, runs);
  for (int n : counts) {
    std::vector<Run> rs;
    for (int k = 0; k < runs; ++k) rs.push_back(runOnce(how, n, frames));
    std::vector<double> cpu, wall;
    for (auto& r : rs) {
      cpu.push_back(r.cpuUs);
      wall.push_back(r.wallUs);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    const Run& last = rs.back();
    std::printf("result enemies=%d cpu_us=%.3f wall_us=%.3f allocs_per_frame=%.3f contacts=%llu ray_hits=%llu overlaps=%llu\n",
                n, cpu[cpu.size() / 2], wall[wall.size() / 2], last.allocsPerFrame,
                static_cast<unsigned long long>(last.contacts), static_cast<unsigned long long>(last.rayHits),
                static_cast<unsigned long long>(last.overlaps));
  }
  return 0;
}

}  // namespace bare

// Each program counts its heap allocations in the measured frames.
#define DL_BARE_COUNT_ALLOCATIONS                                             \
  void* operator new(std::size_t n) {                                         \
    bare::allocations.fetch_add(1, std::memory_order_relaxed);                \
    if (void* p = std::malloc(n ? n : 1)) return p;                           \
    throw std::bad_alloc();                                                   \
  }                                                                           \
  void* operator new[](std::size_t n) { return operator new(n); }             \
  void operator delete(void* p) noexcept { std::free(p); }                    \
  void operator delete[](void* p) noexcept { std::free(p); }                  \
  void operator delete(void* p, std::size_t) noexcept { std::free(p); }       \
  void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
