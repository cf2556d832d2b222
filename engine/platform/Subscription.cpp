#include "engine/platform/Subscription.h"

#include <algorithm>

namespace dl {

Subscription& Subscription::operator=(Subscription&& o) noexcept {
  if (this != &o) {
    reset();
    list_ = std::move(o.list_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

void Subscription::reset() {
  if (auto s = list_.lock()) {
    auto& e = s->entries;
    e.erase(std::remove_if(e.begin(), e.end(), [&](const State::Entry& x) { return x.id == id_; }), e.end());
  }
  list_.reset();
  id_ = 0;
}

bool Subscription::active() const {
  auto s = list_.lock();
  if (!s) return false;
  return std::any_of(s->entries.begin(), s->entries.end(), [&](const State::Entry& x) { return x.id == id_; });
}

SubscriptionList::SubscriptionList() : state_(std::make_shared<Subscription::State>()) {}
SubscriptionList::~SubscriptionList() { state_->entries.clear(); }

Subscription SubscriptionList::subscribe(std::function<void()> callback) {
  uint64_t id = state_->nextId++;
  state_->entries.push_back({id, std::make_shared<std::function<void()>>(std::move(callback))});
  return Subscription(state_, id);
}

void SubscriptionList::notify() {
  // Hold the state and a snapshot, so removal (or destruction of this list) during a callback is safe.
  std::shared_ptr<Subscription::State> keep = state_;
  std::vector<Subscription::State::Entry> snapshot = keep->entries;
  for (const auto& entry : snapshot) {
    bool stillThere = std::any_of(keep->entries.begin(), keep->entries.end(),
                                  [&](const Subscription::State::Entry& x) { return x.id == entry.id; });
    if (stillThere && *entry.fn) (*entry.fn)();
  }
}

size_t SubscriptionList::size() const { return state_->entries.size(); }

}  // namespace dl
