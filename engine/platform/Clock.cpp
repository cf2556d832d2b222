/*
 * Reads the time from the current engine's clock and converts between time points and calendar
 * fields. The now functions all go through clock(), so a clock installed in the engine's WallClock
 * governs them together. Without an engine they read the system clock.
 */
#include "engine/platform/Clock.h"

#include "engine/core/Engine.h"

#include <ctime>

namespace dl {
namespace chr = std::chrono;

namespace {
const SystemClock g_systemClock;  // stateless
}  // namespace

TimePoint SystemClock::nowUtc() const { return chr::system_clock::now(); }

TimePoint SystemClock::nowLocal() const {
  TimePoint now = chr::system_clock::now();
  std::time_t t = chr::system_clock::to_time_t(now);
  std::tm local{};
  // If the zone lookup fails, the local time falls back to UTC.
  if (!localtime_r(&t, &local)) return now;
  // tm_gmtoff is in seconds east of UTC, daylight saving included: at UTC+2 it is 7200, so 10:00
  // becomes 12:00.
  return now + chr::seconds(local.tm_gmtoff);
}

ManualClock::ManualClock() : utc_(chr::sys_days{chr::year{2024} / chr::January / 1}) {}
ManualClock::ManualClock(TimePoint utc, chr::seconds utcOffset) : utc_(utc), offset_(utcOffset) {}

const Clock& clock() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<WallClock>().get() : g_systemClock;
}

DateTime toDateTime(TimePoint t) {
  // Floor, not truncation, keeps t - day from being negative before 1970: one second before the
  // epoch gives 1969-12-31 and 23:59:59.
  chr::sys_days day = chr::floor<chr::days>(t);
  chr::year_month_day ymd{day};
  chr::hh_mm_ss hms{chr::floor<chr::milliseconds>(t - day)};
  chr::sys_days yearStart{ymd.year() / chr::January / 1};
  DateTime d;
  d.year = int(ymd.year());
  d.month = int(unsigned(ymd.month()));
  d.day = int(unsigned(ymd.day()));
  d.hour = int(hms.hours().count());
  d.minute = int(hms.minutes().count());
  d.second = int(hms.seconds().count());
  d.millisecond = int(hms.subseconds().count());
  d.weekday = int(chr::weekday{day}.c_encoding());
  d.yearDay = int((day - yearStart).count());
  return d;
}

TimePoint fromDateTime(const DateTime& d) {
  chr::sys_days day{chr::year{d.year} / chr::month{unsigned(d.month)} / chr::day{unsigned(d.day)}};
  // Time fields are simply added, so an hour of 25 runs into 01:00 of the next day.
  return day + chr::hours{d.hour} + chr::minutes{d.minute} + chr::seconds{d.second} + chr::milliseconds{d.millisecond};
}

DateTime utcNow() { return toDateTime(clock().nowUtc()); }
DateTime localNow() { return toDateTime(clock().nowLocal()); }

int64_t unixSeconds(TimePoint t) { return chr::floor<chr::seconds>(t.time_since_epoch()).count(); }
int64_t unixSeconds() { return unixSeconds(clock().nowUtc()); }
TimePoint fromUnixSeconds(int64_t seconds) { return TimePoint{chr::seconds{seconds}}; }

}  // namespace dl
