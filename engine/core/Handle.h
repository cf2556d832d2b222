#pragma once
// Weak handle: a reference that outlives a call and knows when its target is gone.
#include <memory>

#include "engine/core/Object.h"

namespace dl {

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { reset(target); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : ptr_(other.weak()) {}

  void reset(T* target = nullptr) {
    if (!target) { ptr_.reset(); return; }
    auto base = static_cast<Object*>(target)->weak_from_this().lock();
    ptr_ = base ? std::shared_ptr<T>(base, target) : std::shared_ptr<T>();
  }
  // The target, or nullptr once it was destroyed (also between the request and the safe point).
  T* get() const {
    T* raw = peek();
    return raw && !static_cast<const Object*>(raw)->isDestroyed() ? raw : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return peek() == o.peek(); }
  bool operator==(const T* p) const { return get() == p; }
  const std::weak_ptr<T>& weak() const { return ptr_; }

 private:
  T* peek() const {
    if (ptr_.expired()) return nullptr;
    return ptr_.lock().get();
  }
  std::weak_ptr<T> ptr_;
};

}  // namespace dl
