#pragma once
// A channel without payload: any component calls it, every listener hears it, the caller knows none
// of them. Listener components (EventListener) are heard first, in the order they were enabled; then
// the code callbacks, on a snapshot taken when that step begins.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Handle.h"
#include "engine/data/Asset.h"

namespace dl {

class EventListener;

class EventScriptable : public Asset {
 public:
  std::vector<Handle<EventListener>> callbacks;  // listener components, in registration order
  CallbackList<> actionCallbacks;                // code callbacks
  std::string description;                       // a note for designers

  // Walks `callbacks` by position, re-reading its length at every step (a listener enabled during the
  // call is heard in it; one disabled leaves at once), then runs the code callbacks.
  void Call();
  int callCount = 0;  // how often the channel was called this run (the run report)
  int reportCallCount() const override { return callCount; }
  void CallEvent() { Call(); }

  // Appends (no duplicate check) / removes the first occurrence (absent ones are ignored).
  void AddListener(EventListener* listener);
  void RemoveListener(EventListener* listener);

  // Code callbacks. (owner, key) name "the same callback" for RemoveListener, which removes its most
  // recent registration. The returned token releases the registration when destroyed: owners keep it
  // for as long as they listen. `life` (the owner's lifetime()) makes the channel skip a dead owner.
  [[nodiscard]] Subscription AddListener(std::function<void()> fn, const void* owner = nullptr, uintptr_t key = 0,
                                         std::weak_ptr<void> life = {});
  bool RemoveListener(const void* owner, uintptr_t key = 0);
};

}  // namespace dl
