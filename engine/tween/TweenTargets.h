#pragma once
// What a tween can drive. Engine objects implement the small interfaces below; the tween engine never
// includes them. Method names carry a "tween" prefix so one class can implement several interfaces without
// clashing with its own accessors.
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"

namespace dl {

class ITweenTransform {
 public:
  virtual ~ITweenTransform() = default;
  virtual Vec3 tweenLocalPosition() const = 0;
  virtual void setTweenLocalPosition(Vec3 p) = 0;
  virtual Vec3 tweenPosition() const = 0;  // world space
  virtual void setTweenPosition(Vec3 p) = 0;
  virtual Vec3 tweenLocalScale() const = 0;
  virtual void setTweenLocalScale(Vec3 s) = 0;
  virtual float tweenRotationZ() const = 0;  // degrees
  virtual void setTweenRotationZ(float degrees) = 0;
};

class ITweenColor {
 public:
  virtual ~ITweenColor() = default;
  virtual Color tweenColor() const = 0;
  virtual void setTweenColor(Color c) = 0;
};

// Fade groups, labels, sprites: anything with one opacity value.
class ITweenAlpha {
 public:
  virtual ~ITweenAlpha() = default;
  virtual float tweenAlpha() const = 0;
  virtual void setTweenAlpha(float a) = 0;
};

// Filled images and bars, 0..1.
class ITweenFill {
 public:
  virtual ~ITweenFill() = default;
  virtual float tweenFill() const = 0;
  virtual void setTweenFill(float f) = 0;
};

// Sliders and other single-value controls.
class ITweenFloat {
 public:
  virtual ~ITweenFloat() = default;
  virtual float tweenFloat() const = 0;
  virtual void setTweenFloat(float v) = 0;
};

// A target object plus the lifetime token that says whether it still exists. Tweens hold the object only
// weakly: once the token has expired they stop without touching it.
//   {object, entity.lifetimeToken()}  the usual form
//   sharedPtr                          the shared_ptr itself serves as the token
//   {object, nullptr}                  untracked: the caller guarantees the object outlives the tween
template <class I>
struct TweenTarget {
  I* object = nullptr;
  std::weak_ptr<void> token;
  bool tracked = false;

  TweenTarget(I& obj, std::weak_ptr<void> lifetime) : object(&obj), token(std::move(lifetime)), tracked(true) {}
  TweenTarget(I& obj, std::nullptr_t) : object(&obj) {}
  template <class T>
    requires std::convertible_to<T*, I*>
  TweenTarget(const std::shared_ptr<T>& p) : object(p.get()), token(p), tracked(true) {}
};

// The address kill-by-target and isTweening compare: the most-derived object, so that a pointer to any of
// a class's interfaces, or to the class itself, finds the same tweens.
template <class T>
const void* tweenTargetKey(const T* object) {
  if constexpr (std::is_polymorphic_v<T>) {
    return object ? dynamic_cast<const void*>(object) : nullptr;
  } else {
    return static_cast<const void*>(object);
  }
}

}  // namespace dl
