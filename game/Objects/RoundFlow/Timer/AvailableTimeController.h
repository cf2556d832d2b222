#pragma once
// The 24-hour countdown of the daily-reward screen: time left until 24 hours after a stored Unix time,
// as "HH:MM:SS", or "24:00:00" while more than a day is left; never a negative field.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"

namespace dl {

class AvailableTimeController : public Component {
 public:
  Handle<Label> textMesh;
  PlayerPrefIntVariable* lastEpoch = nullptr;  // Unix seconds

  void SetTime();

  // The text for a span in whole seconds: "24:00:00" when a whole day or more is left, else hours,
  // minutes and seconds with at least two digits each. A span already past (the reward is waiting)
  // shows "00:00:00".
  static std::string formatSpan(int64_t seconds);
  // Seconds from now until 24 hours after `epoch` (Unix seconds), in universal time.
  static int64_t secondsUntilDayAfter(int64_t epoch);

 protected:
  void onStart() override { SetTime(); }
  void update() override { SetTime(); }
};

}  // namespace dl
