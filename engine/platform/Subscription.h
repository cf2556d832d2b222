#pragma once
// A list of no-argument callbacks with RAII registrations (the core's Subscription token). The
// callback stays registered until that token is destroyed or reset. Notification runs on a snapshot:
// callbacks added during it wait for the next one, callbacks removed during it (by themselves or by
// others) are not called, and the list itself may be destroyed by a callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Callbacks.h"

namespace dl {

class SubscriptionList {
 public:
  SubscriptionList();
  ~SubscriptionList();  // drops every registration; outstanding tokens become inert
  SubscriptionList(const SubscriptionList&) = delete;
  SubscriptionList& operator=(const SubscriptionList&) = delete;

  [[nodiscard]] Subscription subscribe(std::function<void()> callback);
  void notify();
  size_t size() const;

 private:
  struct State {
    struct Entry {
      uint64_t id;
      std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Entry> entries;
    uint64_t nextId = 1;
  };
  std::shared_ptr<State> state_;
};

}  // namespace dl
