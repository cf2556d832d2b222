// Steady-state stepping and querying must not allocate: counts global allocations in a window.
#include "PhysicsFixture.h"

#include <cstdlib>
#include <new>

namespace {
bool gCounting = false;
long gAllocations = 0;
}  // namespace

void* operator new(std::size_t n) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// GCC takes these replacements' free() for a mismatch with the operator new above (it is the pair).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace dl::test {
namespace {

TEST_F(PhysicsArena, SteadyStateStepsAndQueriesDoNotAllocate) {
  std::vector<BodyId> bodies;
  for (int i = 0; i < 40; ++i) bodies.push_back(moved({-4.0f + (i % 8), -8.0f + (i / 8) * 3.5f}, 0.3f, 2, i));
  BodyId zone = world.createBody({BodyType::Static, {0, 0}, 0, nullptr});
  world.addBox(zone, {3, 3}, {.layer = 4, .isTrigger = true});
  RaycastHit hits[8];
  OverlapHit overlaps[8];
  auto frame = [&](int s) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Vec2 p{-4.0f + (i % 8) + 0.8f * std::sin(s * 0.1f + i), -8.0f + (i / 8) * 3.5f + std::cos(s * 0.07f)};
      world.movePosition(bodies[i], p, s * 1.0f);
      world.circleCast(p, 0.3f, {1, 0}, 0.5f, hits[0]);
    }
    world.raycastAll({0, -9}, {0, 1}, 18, hits, {kAllLayers, true});
    world.overlapCircle({0, 0}, 2, overlaps, {kAllLayers, true});
    world.bodyCastAll(bodies[0], {1, 0}, 3, hits);
    world.step(0.02f);
  };
  for (int s = 0; s < 400; ++s) frame(s);  // grow every buffer, visit every pose
  ASSERT_FALSE(reports.empty());
  reports.reserve(reports.size() + 100000);
  gAllocations = 0;
  gCounting = true;
  for (int s = 0; s < 400; ++s) frame(s);
  gCounting = false;
  EXPECT_EQ(gAllocations, 0);
}

}  // namespace
}  // namespace dl::test
