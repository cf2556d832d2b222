/*
 * Calls a channel on enabling, fires a bound list after a delay, and logs texts.
 */
#include "game/HelperScripts/EventSystem/EventComponents.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

void OnLoadCallEvent::onEnable() {
  if (!eventScriptable) { log::warn("OnLoadCallEvent on {} has no channel", entityName()); return; }
  eventScriptable->Call();
}

void AfterTimeEvent::onEnable() {
  hasTimedOut = false;
  timer = time;
}

void AfterTimeEvent::update() {
  // Qualified because the field time hides the inherited time().
  timer -= this->Component::time().deltaTime;
  // Strictly below zero: a time of 1 with frames of 0.5 s goes 0.5, 0, -0.5 and fires on the
  // third.
  if (timer < 0 && !hasTimedOut) {
    // Set before the invoke, so a reaction that enables the component again keeps its timer armed.
    hasTimedOut = true;
    OnTimerDone.invoke();
  }
}

void EventDebugger::EventDebug(const std::string& text) { log::info("{}", text); }

DL_REGISTER_TYPE(OnLoadCallEvent, Component) { t.field("eventScriptable", &OnLoadCallEvent::eventScriptable); }

DL_REGISTER_TYPE(AfterTimeEvent, Component) {
  t.field("time", &AfterTimeEvent::time);
  t.field("timer", &AfterTimeEvent::timer);
  t.field("hasTimedOut", &AfterTimeEvent::hasTimedOut);
  t.field("OnTimerDone", &AfterTimeEvent::OnTimerDone);
  t.method("LauchEvent", &AfterTimeEvent::LauchEvent);
}

DL_REGISTER_TYPE(EventDebugger, Component) { t.method("EventDebug", &EventDebugger::EventDebug); }

}  // namespace dl
