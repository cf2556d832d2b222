#include "game/Objects/RoundFlow/Timer/AvailableTimeController.h"

#include <chrono>
#include <cstdio>

#include "engine/data/TypeRegistry.h"
#include "engine/platform/Clock.h"

namespace dl {

std::string AvailableTimeController::formatSpan(int64_t seconds) {
  constexpr int64_t kDay = 24 * 3600;
  if (seconds / kDay > 0) return "24:00:00";
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

int64_t AvailableTimeController::secondsUntilDayAfter(int64_t epoch) {
  using namespace std::chrono;
  // Both ends in local wall-clock time: the stored instant shifted by the local offset, as now is.
  const Clock& c = clock();
  auto offset = c.nowLocal() - c.nowUtc();
  double readBack = static_cast<float>(epoch);  // the daily rewards' conversion goes through a float
  auto stored = TimePoint(duration_cast<system_clock::duration>(duration<double>(readBack))) + offset;
  auto span = stored + hours(24) - c.nowLocal();
  return duration_cast<seconds>(span).count();
}

void AvailableTimeController::SetTime() {
  Label* l = textMesh.get();
  if (!l || !lastEpoch) return;
  l->SetText(formatSpan(secondsUntilDayAfter(lastEpoch->LatestValue())));
}

DL_REGISTER_TYPE(AvailableTimeController, Component) {
  t.field("textMesh", &AvailableTimeController::textMesh);
  t.field("lastEpoch", &AvailableTimeController::lastEpoch);
  t.method("SetTime", &AvailableTimeController::SetTime);
}

}  // namespace dl
