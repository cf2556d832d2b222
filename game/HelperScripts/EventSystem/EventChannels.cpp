/*
 * Implements the event channels with and without a payload, and the components that listen to
 * them. Enabling a listener adds it to its channel's callbacks; Call walks that list, each Raise
 * runs the component's bound list, and then the code callbacks in actionCallbacks run. Disabling
 * takes the listener out of the channel it had joined. The registrations at the end expose fields
 * and methods by name.
 */
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/EventListener.h"

namespace dl {

// ---------------------------------------------------------------- EventScriptable

void EventScriptable::Call() {
  // Counted before anyone reacts, so a call that nobody hears counts too.
  ++callCount;
  // By position, re-reading the length each step: the list may grow or shrink inside a reaction.
  for (size_t i = 0; i < callbacks.size(); ++i) {
    // Keeps the listener's memory alive through its reaction; a listener already freed is passed over.
    std::shared_ptr<EventListener> l = callbacks[i].weak().lock();
    if (l) l->Raise();
  }
  actionCallbacks.invoke();
}

void EventScriptable::AddListener(EventListener* listener) {
  if (listener) callbacks.emplace_back(listener);
}

// Returns right after the erase, which invalidates the iterator; a listener added twice therefore
// stays registered once.
void EventScriptable::RemoveListener(EventListener* listener) {
  for (auto it = callbacks.begin(); it != callbacks.end(); ++it)
    if (it->weak().lock().get() == listener) { callbacks.erase(it); return; }
}

Subscription EventScriptable::AddListener(std::function<void()> fn, const void* owner, uintptr_t key,
                                          std::weak_ptr<void> life) {
  return actionCallbacks.add(std::move(fn), owner, key, std::move(life));
}

bool EventScriptable::RemoveListener(const void* owner, uintptr_t key) { return actionCallbacks.remove(owner, key); }

// ---------------------------------------------------------------- EventObjectScriptable

void EventObjectScriptable::Call(const std::any& obj) {
  ++callCount;
  // The length is read afresh at each step: with two listeners, a third added while the second
  // reacts lands at index 2 and still hears this call.
  for (size_t i = 0; i < callbacks.size(); ++i) {
    std::shared_ptr<EventObjectListener> l = callbacks[i].weak().lock();
    // A destroyed component stays in memory while a shared pointer holds it, so a successful lock
    // alone does not show that it is still in use.
    if (l && !l->isDestroyed()) l->Raise(obj);
  }
  actionCallbacks.invoke(obj);
}

void EventObjectScriptable::AddListener(EventObjectListener* listener) {
  if (listener) callbacks.emplace_back(listener);
}

void EventObjectScriptable::RemoveListener(EventObjectListener* listener) {
  for (auto it = callbacks.begin(); it != callbacks.end(); ++it)
    if (it->weak().lock().get() == listener) { callbacks.erase(it); return; }
}

Subscription EventObjectScriptable::AddListener(std::function<void(const std::any&)> fn, const void* owner,
                                                uintptr_t key, std::weak_ptr<void> life) {
  return actionCallbacks.add(std::move(fn), owner, key, std::move(life));
}

bool EventObjectScriptable::RemoveListener(const void* owner, uintptr_t key) {
  return actionCallbacks.remove(owner, key);
}

// ---------------------------------------------------------------- listeners

void EventListener::onEnable() {
  if (!eventScriptable) { log::warn("EventListener on {} has no channel", entityName()); return; }
  // Kept apart from eventScriptable so that changing that field while enabled does not make
  // onDisable look in the wrong channel.
  joined_ = eventScriptable;
  joined_->AddListener(this);
}

void EventListener::onDisable() {
  if (joined_) joined_->RemoveListener(this);
  joined_ = nullptr;
}

void EventObjectListener::onEnable() {
  // Without a channel joined_ stays null, and the later onDisable has nothing to leave.
  if (!eventScriptable) { log::warn("EventObjectListener on {} has no channel", entityName()); return; }
  joined_ = eventScriptable;
  joined_->AddListener(this);
}

void EventObjectListener::onDisable() {
  if (joined_) joined_->RemoveListener(this);
  joined_ = nullptr;
}

// ---------------------------------------------------------------- registry

DL_REGISTER_TYPE(EventScriptable, Asset) {
  t.field("description", &EventScriptable::description);
  t.method("Call", &EventScriptable::Call);
  t.method("CallEvent", &EventScriptable::CallEvent);
}

DL_REGISTER_TYPE(EventObjectScriptable, Asset) {
  t.field("description", &EventObjectScriptable::description);
  t.method("Call", &EventObjectScriptable::Call);
  t.method("CallEvent", &EventObjectScriptable::CallEvent);
  t.method("CallEventNull", &EventObjectScriptable::CallEventNull);
  // Called from inside a reaction, this ends the walk in Call at its next length check; the code
  // callbacks still run afterwards.
  t.method("RemoveAllListeners", &EventObjectScriptable::RemoveAllListeners);
}

DL_REGISTER_TYPE(EventListener, Component) {
  t.field("eventScriptable", &EventListener::eventScriptable);
  t.field("action", &EventListener::action);
  t.method("Raise", &EventListener::Raise);
}

DL_REGISTER_TYPE(EventObjectListener, Component) {
  t.field("eventScriptable", &EventObjectListener::eventScriptable);
  t.field("action", &EventObjectListener::action);
  t.method("Raise", &EventObjectListener::Raise);
}

}  // namespace dl
