#pragma once
// Weak handle: a reference that outlives a call and knows when its target is gone.
// T may be any class of the target, including an interface that is not itself an Object (a component
// that also implements IPlayerPathing can be held as Handle<IPlayerPathing>): the Object that owns the
// lifetime is found once, when the handle is made.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace dl {

namespace detail {
template <typename T> const Object* asObject(const T* p) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<const Object*>(p);
  } else {
    static_assert(std::is_polymorphic_v<T>, "Handle<T>: T must be an Object or a polymorphic interface");
    return dynamic_cast<const Object*>(p);  // cross-cast from the interface to the object implementing it
  }
}
}  // namespace detail

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { reset(target); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : ptr_(other.weak()) {
    // Only convert a live pointer: converting to a virtual base reads the (maybe freed) object.
    if (!ptr_.expired() && other.raw_) { raw_ = other.raw_; obj_ = other.obj_; }
    else ptr_.reset();
  }

  void reset(T* target = nullptr) {
    ptr_.reset();
    raw_ = nullptr;
    obj_ = nullptr;
    if (!target) return;
    const Object* obj = detail::asObject(target);
    if (!obj) return;
    auto base = const_cast<Object*>(obj)->weak_from_this().lock();
    if (!base) return;  // not owned by the engine (a stack object): nothing to follow
    ptr_ = std::shared_ptr<T>(base, target);
    raw_ = target;
    obj_ = obj;
  }
  // The target, or nullptr once it was destroyed (also between the request and the safe point).
  T* get() const { return !ptr_.expired() && !obj_->isDestroyed() ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return peek() == o.peek(); }
  bool operator==(const T* p) const { return get() == p; }
  const std::weak_ptr<T>& weak() const { return ptr_; }

 private:
  template <typename U> friend class Handle;
  T* peek() const { return ptr_.expired() ? nullptr : raw_; }
  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;          // valid while ptr_ has not expired
  const Object* obj_ = nullptr;
};

}  // namespace dl
