/*
 * Keeps callbacks in a state that subscriptions reach only weakly, so list and subscription may be
 * destroyed in either order. notify() runs them in subscription order.
 */
#include "engine/platform/Subscription.h"

#include <algorithm>

namespace dl {

SubscriptionList::SubscriptionList() : state_(std::make_shared<State>()) {}
// Needed when a notify() up the stack still holds the state: its remaining callbacks are then
// skipped.
SubscriptionList::~SubscriptionList() { state_->entries.clear(); }

Subscription SubscriptionList::subscribe(std::function<void()> callback) {
  uint64_t id = state_->nextId++;
  state_->entries.push_back({id, std::make_shared<std::function<void()>>(std::move(callback))});
  std::weak_ptr<State> weak = state_;
  return Subscription([weak, id] {
    if (auto s = weak.lock()) {
      auto& e = s->entries;
      e.erase(std::remove_if(e.begin(), e.end(), [&](const State::Entry& x) { return x.id == id; }), e.end());
    }
  });
}

void SubscriptionList::notify() {
  // Hold the state and a snapshot, so removal (or destruction of this list) during a callback is safe.
  std::shared_ptr<State> keep = state_;
  std::vector<State::Entry> snapshot = keep->entries;
  for (const auto& entry : snapshot) {
    // If A, B and C are subscribed and A removes B, only A and C run; one added meanwhile waits
    // for the next notify().
    bool stillThere = std::any_of(keep->entries.begin(), keep->entries.end(),
                                  [&](const State::Entry& x) { return x.id == entry.id; });
    if (stillThere && *entry.fn) (*entry.fn)();
  }
}

size_t SubscriptionList::size() const { return state_->entries.size(); }

}  // namespace dl
