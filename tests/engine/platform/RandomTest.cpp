/*
 * Checks the random generator's raw 32-bit output against a fixed sequence, the repeatability of
 * equal seeds, and the bounds of float, integer and unit-shape draws. Each generator gets a fixed
 * seed, so a failing draw comes back on the next run. The last case takes generators from two
 * engines and compares them with a standalone one.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace dl {
namespace {

TEST(Random, MatchesTheReferencePcg32Sequence) {
  // Published output of the PCG32 reference implementation seeded with (42, 54): our sequences are
  // the same on every compiler and standard library.
  Random r(42, 54);
  // Compared in order, so one extra or missing draw during seeding would shift every value after
  // it.
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(r.nextU32(), e);
}

TEST(Random, SameSeedSameSequenceAndReseedRestarts) {
  Random a(1234), b(1234), c(1235);
  // Neighbouring seeds may agree on a single draw, so one difference in 100 is enough.
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float va = a.range(-5.0f, 5.0f);
    EXPECT_EQ(va, b.range(-5.0f, 5.0f));
    differs |= va != c.range(-5.0f, 5.0f);
  }
  EXPECT_TRUE(differs);
  a.seed(1234);
  Random fresh(1234);
  EXPECT_EQ(a.nextU64(), fresh.nextU64());
  EXPECT_EQ(a.seedValue(), 1234u);
}

TEST(Random, FloatRangesAreHonoured) {
  // Includes a zero-width range, reversed bounds and two bounds only a few floats apart, where
  // rounding could step past the end. Unlike the integer overload, the maximum itself is allowed.
  struct Case { float min, max; } cases[] = {{0, 1}, {-1, 1}, {3, 3}, {10, 2}, {-1e6f, 1e6f}, {0.1f, 0.1000001f}};
  Random r(7);
  for (const auto& c : cases) {
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    for (int i = 0; i < 2000; ++i) {
      float v = r.range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  for (int i = 0; i < 2000; ++i) {
    float v = r.value01();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, IntRangesAreHonouredAndCovered) {
  // The widest case spans 2^32 - 1 values, more than an int can hold.
  struct Case { int min, maxExclusive; } cases[] = {{0, 1}, {0, 3}, {-5, 5}, {-2147483647 - 1, 2147483647}, {100, 104}};
  Random r(99);
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
      int v = r.range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.maxExclusive);
      seen.insert(v);
    }
    // Widened before subtracting, because the widest case would overflow int. Only narrow ranges
    // must be fully covered: {-5, 5} has to show all 10 values in 4000 draws.
    if (int64_t(c.maxExclusive) - c.min <= 10) {
      EXPECT_EQ(seen.size(), size_t(c.maxExclusive - c.min));
    }
  }
}

TEST(Random, EmptyIntRangeReturnsMin) {
  Random r(3);
  EXPECT_EQ(r.range(5, 5), 5);
  // Reversed integer bounds count as empty and are not swapped, unlike the float overload.
  EXPECT_EQ(r.range(5, 2), 5);
  EXPECT_EQ(r.below(0), 0u);
}

TEST(Random, UnitShapes) {
  Random r(11);
  float maxLen = 0;
  for (int i = 0; i < 2000; ++i) {
    Vec2 in = r.insideUnitCircle();
    ASSERT_LE(in.sqrLength(), 1.0f);
    // An even fill puts about 10% of points beyond radius 0.95 (1 - 0.95 * 0.95), so 2000 draws
    // reach it comfortably.
    maxLen = std::max(maxLen, in.length());
    ASSERT_NEAR(r.onUnitCircle().length(), 1.0f, 1e-5f);
    ASSERT_LE(r.insideUnitSphere().sqrLength(), 1.0f);
  }
  EXPECT_GT(maxLen, 0.95f);  // fills the disc, not a smaller one
}

TEST(Random, EachEngineHasItsOwnSeedableGenerator) {
  Engine a, b;
  a.system<Random>().seed(555);
  b.system<Random>().seed(555);
  float first = a.system<Random>().value01();
  Random independent(555);
  EXPECT_EQ(first, independent.value01());
  EXPECT_EQ(b.system<Random>().value01(), first) << "a's draws do not move b's sequence";
  a.system<Random>().seed(555);
  EXPECT_EQ(a.system<Random>().value01(), first);
}

}  // namespace
}  // namespace dl
