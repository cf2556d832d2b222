#pragma once
// The round clock. Idle and full when the round starts, running from StartTimer on (through every
// round state, planning included; only a stopped time scale holds it), run out once at 0 (OnTimerDone,
// WasKilledByTime), and running again for `reviveTime` seconds after a revive. The length comes from
// the selected creature; a creature without a level timer leaves the clock inert, and in endless mode
// the clock removes itself when it first runs.
#include "engine/core/Component.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"

namespace dl {

class RoundTimerController : public Component {
 public:
  FloatVariable* finalRoundLength = nullptr;  // the round's total length, revive time included
  FloatVariable* reviveTime = nullptr;        // seconds given back by a revive
  EventObjectScriptable* OnTimerDone = nullptr;
  FloatVariable* timer = nullptr;             // seconds left
  BoolVariable* isEndlessMode = nullptr;
  BoolVariable* isUsingTimer = nullptr;       // read by the last-seconds prompt
  bool isTimerDone = false;
  BoolVariable* WasKilledByTime = nullptr;    // the round was lost to the clock (end screens)
  BoolVariable* IsTimerActive = nullptr;      // the clock is running
  // Optional: the round state. When set, the clock holds still while the round is over, so it cannot
  // run out behind an end screen of a round lost otherwise (and mark that round as lost to the clock).
  GameStateVariable* gameState = nullptr;

  void StartTimer();
  void ReviveTimer();

 protected:
  void onStart() override;
  void update() override;

 private:
  bool inert() const;
  float roundLength() const;
  bool active() const { return IsTimerActive && IsTimerActive->value; }
};

}  // namespace dl
