#pragma once
// Small components that connect channels and timers to bound lists.
#include <string>

#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"

namespace dl {

// Calls its channel each time it is enabled.
class OnLoadCallEvent : public Component {
 public:
  EventScriptable* eventScriptable = nullptr;

 protected:
  void onEnable() override;
};

// One-shot timer on scaled frame time: armed when enabled, fires OnTimerDone in the first frame its
// timer drops below 0 (so never while the game is paused), and not again until enabled again.
class AfterTimeEvent : public Component {
 public:
  float time = 0;
  float timer = 0;
  bool hasTimedOut = false;
  BoundEvent<> OnTimerDone;

  // Fires OnTimerDone now; the timer itself is left as it is.
  void LauchEvent() { OnTimerDone.invoke(); }

 protected:
  void onEnable() override;
  void update() override;
};

// Writes texts from bound lists to the log while tuning.
class EventDebugger : public Component {
 public:
  void EventDebug(const std::string& text);
};

}  // namespace dl
