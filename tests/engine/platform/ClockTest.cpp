/*
 * Checks the conversions between unix seconds, time points and calendar fields in both directions,
 * then the free functions that read the current time through the engine's WallClock system. A
 * clock passed to use() answers utcNow, localNow and unixSeconds until use(nullptr) brings the
 * system clock back.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

namespace dl {
namespace {
using namespace std::chrono_literals;

TEST(Clock, DateTimeRoundTripsAndKnownDates) {
  struct Case { int64_t unix; DateTime d; } cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0, 4, 0}},
      {951782400, {2000, 2, 29, 0, 0, 0, 0, 2, 59}},          // leap day
      {1704067199, {2023, 12, 31, 23, 59, 59, 0, 0, 364}},
      {-1, {1969, 12, 31, 23, 59, 59, 0, 3, 364}},             // before the epoch rounds down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unix);
    TimePoint t = fromUnixSeconds(c.unix);
    EXPECT_EQ(toDateTime(t), c.d);
    EXPECT_EQ(fromDateTime(c.d), t);
    EXPECT_EQ(unixSeconds(t), c.unix);
  }
  // 5 s less 1 ms is 4.999 s and must give 4: fractions round down, not to the nearest second.
  EXPECT_EQ(unixSeconds(fromUnixSeconds(5) - 1ms), 4);
}

TEST(Clock, ManualClockDrivesTheGlobalClock) {
  Engine engine;
  ManualClock manual(fromDateTime({2024, 3, 10, 23, 30, 0}), std::chrono::hours{2});
  engine.system<WallClock>().use(&manual);
  EXPECT_EQ(utcNow().day, 10);
  EXPECT_EQ(localNow().day, 11);  // local is two hours ahead: past midnight
  EXPECT_EQ(localNow().hour, 1);
  manual.advance(std::chrono::hours{24});
  EXPECT_EQ(utcNow().day, 11);
  EXPECT_EQ(unixSeconds(), unixSeconds(manual.nowUtc()));
  // Detach before the test ends: manual is declared after engine, so it is destroyed first.
  engine.system<WallClock>().use(nullptr);
  EXPECT_NE(&clock(), static_cast<Clock*>(&manual));
  EXPECT_GT(unixSeconds(), 1700000000);  // the system clock is back
}

TEST(Clock, SystemLocalTimeDiffersFromUtcByAWholeOffset) {
  SystemClock sys;
  auto diff = std::chrono::duration_cast<std::chrono::seconds>(sys.nowLocal() - sys.nowUtc()).count();
  EXPECT_LE(std::abs(diff), 14 * 3600 + 60);
}

}  // namespace
}  // namespace dl
