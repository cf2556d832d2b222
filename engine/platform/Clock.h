#pragma once
// The wall clock as a service: game code asks `dl::clock()` for the date and time, tests install a
// `ManualClock` they can set and advance. (Frame time is the frame loop's business, not this.)
#include <chrono>
#include <cstdint>
#include "engine/core/Systems.h"

namespace dl {

using TimePoint = std::chrono::system_clock::time_point;

// Broken-down calendar time. `weekday`: 0 = Sunday .. 6 = Saturday; `yearDay`: 0-based day of the year.
struct DateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 4, yearDay = 0;
  bool operator==(const DateTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The current instant.
  virtual TimePoint nowUtc() const = 0;
  // The local wall-clock time, encoded as a time point whose UTC fields are the local fields
  // (that is nowUtc() plus the local UTC offset), so `toDateTime(nowLocal())` reads the local date.
  virtual TimePoint nowLocal() const = 0;
};

class SystemClock final : public Clock {
 public:
  TimePoint nowUtc() const override;
  TimePoint nowLocal() const override;  // uses the system time zone (localtime_r)
};

// A clock that only moves when told to. Starts at 2024-01-01 00:00:00 UTC with a UTC offset of 0.
class ManualClock final : public Clock {
 public:
  ManualClock();
  explicit ManualClock(TimePoint utc, std::chrono::seconds utcOffset = std::chrono::seconds{0});
  TimePoint nowUtc() const override { return utc_; }
  TimePoint nowLocal() const override { return utc_ + offset_; }
  void set(TimePoint utc) { utc_ = utc; }
  void advance(std::chrono::system_clock::duration d) { utc_ += d; }
  void setUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

 private:
  TimePoint utc_;
  std::chrono::seconds offset_{0};
};

// An engine's wall clock: the system clock until a test installs another with use() (nullptr restores
// the system clock; the caller keeps the installed clock alive while it is installed).
class WallClock {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Clock;
  WallClock() = default;
  WallClock(const WallClock&) = delete;
  WallClock& operator=(const WallClock&) = delete;
  const Clock& get() const { return *clock_; }
  void use(Clock* clock) { clock_ = clock ? clock : &system_; }

 private:
  SystemClock system_;
  Clock* clock_ = &system_;
};

// The current engine's clock; the system clock while no engine exists (start-up, tools).
const Clock& clock();

// Breaks a time point down into calendar fields, reading it as UTC (proleptic Gregorian calendar).
DateTime toDateTime(TimePoint t);
// The inverse of toDateTime for the date and time-of-day fields (weekday and yearDay are ignored).
TimePoint fromDateTime(const DateTime& d);
DateTime utcNow();    // toDateTime(clock().nowUtc())
DateTime localNow();  // toDateTime(clock().nowLocal())

// Whole seconds since 1970-01-01 00:00:00 UTC, rounded down.
int64_t unixSeconds(TimePoint t);
int64_t unixSeconds();  // of clock().nowUtc()
TimePoint fromUnixSeconds(int64_t seconds);

}  // namespace dl
