#pragma once
// A list of no-argument callbacks with RAII registrations. `subscribe` returns a `Subscription`; the
// callback stays registered until that token is destroyed or reset. Notification runs on a snapshot:
// callbacks added during it wait for the next one, callbacks removed during it (by themselves or by
// others) are not called, and the list itself may be destroyed by a callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dl {

class SubscriptionList;

class Subscription {
 public:
  Subscription() = default;
  ~Subscription() { reset(); }
  Subscription(Subscription&& o) noexcept : list_(std::move(o.list_)), id_(o.id_) { o.id_ = 0; }
  Subscription& operator=(Subscription&& o) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Unsubscribes now (safe to call twice, or after the list is gone).
  void reset();
  bool active() const;

 private:
  friend class SubscriptionList;
  struct State;
  Subscription(std::weak_ptr<State> list, uint64_t id) : list_(std::move(list)), id_(id) {}
  std::weak_ptr<State> list_;
  uint64_t id_ = 0;
};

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
  std::shared_ptr<Subscription::State> state_;
};

struct Subscription::State {
  struct Entry {
    uint64_t id;
    std::shared_ptr<std::function<void()>> fn;
  };
  std::vector<Entry> entries;
  uint64_t nextId = 1;
};

}  // namespace dl
