#pragma once
// Code callback lists: add, remove the most recent matching registration, invoke on a snapshot.
// A registration may carry its owner's lifetime token; once the owner is gone it is skipped, so a
// registration that outlives its owner can never call into freed memory.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dl {

// Releases one registration when destroyed (or on reset()). Movable, not copyable.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> release) : release_(std::move(release)) {}
  Subscription(Subscription&& o) noexcept : release_(std::move(o.release_)) { o.release_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) { reset(); release_ = std::move(o.release_); o.release_ = nullptr; }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }
  void reset() { if (release_) { auto r = std::move(release_); release_ = nullptr; r(); } }
  bool active() const { return static_cast<bool>(release_); }
  // Forgets the registration without removing it: it then stays until remove(owner, key), clear() or
  // the expiry of its lifetime token.
  void detach() { release_ = nullptr; }

 private:
  std::function<void()> release_;
};

// Holds several subscriptions; components keep one and clear it when disabled or destroyed.
class SubscriptionBag {
 public:
  void add(Subscription s) { subs_.push_back(std::move(s)); }
  void clear() { subs_.clear(); }
  size_t size() const { return subs_.size(); }
 private:
  std::vector<Subscription> subs_;
};

template <typename... Args>
class CallbackList {
 public:
  using Fn = std::function<void(Args...)>;

  CallbackList() : core_(std::make_shared<Core>()) {}
  CallbackList(const CallbackList&) = delete;
  CallbackList& operator=(const CallbackList&) = delete;

  // owner + key identify "the same callback" for remove(); life (optional) guards against a dead owner.
  // The registration lasts as long as the returned Subscription: discarding it removes it at once
  // (hence [[nodiscard]]); use addPersistent() for registrations removed by owner and key.
  [[nodiscard]] Subscription add(Fn fn, const void* owner = nullptr, uintptr_t key = 0, std::weak_ptr<void> life = {}) {
    uint64_t id = ++core_->nextId;
    // A weak_ptr that never had an owner is ordered equal to an empty one: then nothing guards the call.
    // One that had an owner stays guarded even if that owner is already gone.
    const std::weak_ptr<void> none;
    bool guarded = life.owner_before(none) || none.owner_before(life);
    core_->writable().push_back(Entry{id, owner, key, guarded, std::move(life), std::move(fn)});
    std::weak_ptr<Core> weakCore = core_;
    return Subscription([weakCore, id] {
      if (auto c = weakCore.lock()) c->eraseId(id);
    });
  }
  // A registration without a token: it stays until remove(owner, key), clear() or the expiry of `life`.
  void addPersistent(Fn fn, const void* owner = nullptr, uintptr_t key = 0, std::weak_ptr<void> life = {}) {
    add(std::move(fn), owner, key, std::move(life)).detach();
  }
  // Removes the most recently added registration of (owner, key); absent ones are ignored.
  bool remove(const void* owner, uintptr_t key = 0) {
    const auto& cur = *core_->entries;
    for (size_t i = cur.size(); i-- > 0;) {
      if (cur[i].owner == owner && cur[i].key == key) {
        auto& e = core_->writable();
        e.erase(e.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  // Calls every registration as the list stood when the call began; changes apply from the next call.
  // The list is copy-on-write: a call only shares the current entries, and a change made while a call
  // runs copies them first, so calling costs no copy of the callbacks.
  void invoke(Args... args) const {
    std::shared_ptr<const std::vector<Entry>> snapshot = core_->entries;
    if (snapshot->empty()) return;
    for (const Entry& e : *snapshot) {
      if (e.guarded && e.life.expired()) continue;
      if (e.fn) e.fn(args...);
    }
  }
  size_t size() const { return core_->entries->size(); }
  bool empty() const { return core_->entries->empty(); }
  void clear() { core_->entries = std::make_shared<std::vector<Entry>>(); }

 private:
  struct Entry {
    uint64_t id;
    const void* owner;
    uintptr_t key;
    bool guarded;
    std::weak_ptr<void> life;
    Fn fn;
  };
  struct Core {
    std::shared_ptr<std::vector<Entry>> entries = std::make_shared<std::vector<Entry>>();
    uint64_t nextId = 0;
    // The entries, unshared: copied first when a call in progress still holds them.
    std::vector<Entry>& writable() {
      if (entries.use_count() > 1) entries = std::make_shared<std::vector<Entry>>(*entries);
      return *entries;
    }
    void eraseId(uint64_t id) {
      const auto& cur = *entries;
      auto it = std::find_if(cur.begin(), cur.end(), [id](const Entry& x) { return x.id == id; });
      if (it == cur.end()) return;
      auto idx = it - cur.begin();
      auto& e = writable();
      e.erase(e.begin() + idx);
    }
  };
  std::shared_ptr<Core> core_;
};

}  // namespace dl
