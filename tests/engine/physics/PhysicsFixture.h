/*
 * Gives a test a fresh world closed in by one static loop of edges, and records the contact
 * reports it sends. Tests add circles with moved(), step the world themselves and read the record
 * back through reportsTo().
 */
#pragma once
// A 10 x 18 arena of edge walls centred on the origin, with named layers.
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace dl::test {

inline constexpr uint64_t kWallId = 100;

class PhysicsArena : public ::testing::Test {
 protected:
  void SetUp() override {
    world.setLayerName(1, "Wall");
    world.setLayerName(2, "Player");
    world.setLayerName(3, "Enemy");
    world.setLayerName(4, "Pickup");
    walls = world.createBody({BodyType::Static, {}, 0, &wallOwner});
    const Vec2 corners[] = {{-5, -9}, {5, -9}, {5, 9}, {-5, 9}};
    wallCollider = world.addEdges(walls, corners, true, {.userId = kWallId, .layer = 1});
    // Captures this, so the handler writes into the fixture's own list, which tests may clear or
    // reserve.
    world.setContactHandler([this](const ContactReport& r) { reports.push_back(r); });
  }

  BodyId moved(Vec2 at, float radius, int layer, uint64_t id, bool trigger = false) {
    // Owners are picked by id modulo 8, so ids 2 and 10 share an owner pointer; tell bodies apart
    // by id.
    BodyId b = world.createBody({BodyType::Moved, at, 0, &owners[id % 8]});
    world.addCircle(b, radius, {.userId = id, .layer = layer, .isTrigger = trigger});
    return b;
  }

  std::vector<ContactReport> reportsTo(BodyId self, ContactPhase phase = ContactPhase::Begin) const {
    std::vector<ContactReport> out;
    // Keeps the order of arrival and returns copies, so later steps do not disturb a result
    // already taken.
    for (const auto& r : reports)
      if (r.selfBody == self && r.phase == phase) out.push_back(r);
    return out;
  }

  PhysicsWorld world;
  BodyId walls;
  ColliderId wallCollider;
  int wallOwner = 0;
  int owners[8] = {};
  std::vector<ContactReport> reports;
};

inline void expectNear(Vec2 a, Vec2 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace dl::test
