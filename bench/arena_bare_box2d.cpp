// The physics work of the arena benchmark with bare Box2D, as the floor the game is measured against:
// a b2World, N dynamic circles (r = 0.3) moved by position each step at 3 units/s inside a 10 x 18
// box of edges, bouncing off the walls (not off each other, by collision filter), and one reflected
// ray chain per frame (length 40, direction turning 7 degrees a frame, at most 31 contact points).
// Physics at 0.02 s from an accumulator of 1/60 s frames; 300 warm-up frames, then the measured ones;
// minimum and median of 3 runs. Usage: bench_arena_bare_box2d [FRAMES] [N...]
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/Random.h"

namespace {

constexpr float kHalfW = 5, kHalfH = 9, kRadius = 0.3f, kSpeed = 3, kStep = 0.02f, kFrame = 1.0f / 60.0f;
constexpr uint16_t kWallBits = 0x0001, kEnemyBits = 0x0002;
constexpr int kMaxReflections = 30;
constexpr float kWallAvoidance = 0.1f, kRayOffset = 0.05f;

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

bool ray(b2World& w, b2Vec2 from, b2Vec2 travel, ClosestWall& out, float& dist) {
  out = ClosestWall{};
  float len = travel.Length();
  if (len <= 0) return false;
  w.RayCast(&out, from, from + travel);
  dist = out.fraction * len;
  return out.hit;
}

// The game's reflected dash: returns the number of wall contacts.
int reflectedDash(b2World& w, b2Vec2 start, b2Vec2 dir) {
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

struct Run {
  double us = 0;
  uint64_t contacts = 0, rayHits = 0;
};

Run runOnce(int n, long frames) {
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
  dl::Random rng(1, 0xbe4c'0a7e'4a11'0001ULL);
  const float mx = kHalfW - 0.5f, my = kHalfH - 0.5f;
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
  uint64_t rays = 0;
  auto frameWork = [&] {
    acc += kFrame;
    while (acc >= kStep) {
      acc -= kStep;
      for (auto& m : movers) {
        b2Vec2 p = m.body->GetPosition() + (kSpeed * kStep) * m.heading;
        m.body->SetTransform(p, 0);
        m.body->SetLinearVelocity(b2Vec2(0, 0));
      }
      world.Step(kStep, 8, 3);
    }
    float a = float(frame) * 7 * b2_pi / 180;
    rays += uint64_t(reflectedDash(world, b2Vec2(0, -4), 40 * b2Vec2(std::cos(a), std::sin(a))));
    ++frame;
  };
  for (int i = 0; i < 300; ++i) frameWork();
  listener.contacts = 0;
  rays = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < frames; ++i) frameWork();
  auto t1 = std::chrono::steady_clock::now();
  Run r;
  r.us = std::chrono::duration<double, std::micro>(t1 - t0).count() / double(frames);
  r.contacts = listener.contacts;
  r.rayHits = rays;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = argc > 1 ? std::atol(argv[1]) : 600;
  std::vector<int> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10, 100, 1000, 3000};
  std::printf("%8s %14s %14s %12s %12s\n", "enemies", "min us/frame", "median us", "wall hits", "ray hits");
  for (int n : counts) {
    std::vector<Run> runs;
    for (int k = 0; k < 3; ++k) runs.push_back(runOnce(n, frames));
    std::vector<double> us;
    for (auto& r : runs) us.push_back(r.us);
    std::sort(us.begin(), us.end());
    std::printf("%8d %14.2f %14.2f %12llu %12llu\n", n, us.front(), us[1], static_cast<unsigned long long>(runs.back().contacts),
                static_cast<unsigned long long>(runs.back().rayHits));
  }
  return 0;
}
