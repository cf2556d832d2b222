/*
 * Shows the time left until 24 hours after a stored moment. SetTime runs at start and on each
 * update and works the span out afresh from the stored seconds and the clock, so there is no
 * running count to drift.
 */
#include "game/Objects/RoundFlow/Timer/AvailableTimeController.h"

#include <cstdio>

#include "engine/data/TypeRegistry.h"
#include "engine/platform/Clock.h"

namespace dl {

std::string AvailableTimeController::formatSpan(int64_t seconds) {
  constexpr int64_t kDay = 24 * 3600;
  // 86400 stops here, while 86399 goes on and gives "23:59:59". A span of -5 passes this test and
  // is raised to 0 below.
  if (seconds / kDay > 0) return "24:00:00";
  if (seconds < 0) seconds = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

int64_t AvailableTimeController::secondsUntilDayAfter(int64_t epoch) {
  // Whole seconds in universal time: no float read-back (which rounded to 128 s) and no local offset.
  return epoch + 24 * 3600 - unixSeconds();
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
