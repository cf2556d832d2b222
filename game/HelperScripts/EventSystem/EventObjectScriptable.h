#pragma once
// A channel with one untyped payload (std::any; empty for "null"). Walks like EventScriptable, and
// passes over listener components that have been destroyed.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Handle.h"
#include "engine/data/Asset.h"

namespace dl {

class EventObjectListener;

class EventObjectScriptable : public Asset {
 public:
  std::string description;
  std::vector<Handle<EventObjectListener>> callbacks;
  CallbackList<const std::any&> actionCallbacks;

  void Call(const std::any& obj);
  int callCount = 0;  // how often the channel was called this run (the run report)
  int reportCallCount() const override { return callCount; }
  void CallEvent(const std::any& obj) { Call(obj); }
  void CallEventNull() { Call(std::any{}); }

  void AddListener(EventObjectListener* listener);
  void RemoveListener(EventObjectListener* listener);
  // Empties the listener-component list; the code callbacks stay.
  void RemoveAllListeners() { callbacks = {}; }

  [[nodiscard]] Subscription AddListener(std::function<void(const std::any&)> fn, const void* owner = nullptr,
                                         uintptr_t key = 0, std::weak_ptr<void> life = {});
  bool RemoveListener(const void* owner, uintptr_t key = 0);
};

}  // namespace dl
