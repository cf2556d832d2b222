#pragma once
// Weak handles to tweens. A handle never keeps a tween alive and knows when it is gone (killed, completed
// with auto-kill, its target destroyed, or the engine itself destroyed); every call on a gone handle is a
// harmless no-op. Setters return the handle so options chain:
//   engine.system<TweenEngine>().move(target, {1, 2}, 0.5f).setEase(Ease::OutBack).setDelay(0.1f).onComplete([] { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/TweenTypes.h"

namespace dl {

class TweenEngine;
namespace detail {
class TweenNode;
}

// What every handle shares: the state queries.
class TweenRef {
 public:
  TweenRef() = default;

  // True until the tween is killed (a completed tween with auto-kill off stays active until killed).
  bool isActive() const;
  explicit operator bool() const { return isActive(); }
  bool isPlaying() const;   // active, not paused and not complete
  bool isComplete() const;
  bool isNested() const;    // part of a sequence, which then controls it
  // 0..1 of the whole run (all loops; the current loop for endless ones), or of the current loop only.
  float elapsedPercentage(bool includeLoops = true) const;
  float duration(bool includeLoops = true) const;  // seconds, without the delay; -1 when endless and includeLoops
  int completedLoops() const;
  std::string id() const;

 protected:
  detail::TweenNode* node() const;           // nullptr when gone
  detail::TweenNode* controllable() const;   // also nullptr (with a warning) for nested tweens

 private:
  friend class TweenEngine;
  friend class SequenceHandle;
  std::weak_ptr<void> engineLife_;
  detail::TweenNode* node_ = nullptr;
  uint32_t generation_ = 0;
};

template <class Self>
class BasicTweenHandle : public TweenRef {
 public:
  Self& setDelay(float seconds);
  Self& setEase(Ease ease);
  Self& setEase(Ease ease, float overshootOrAmplitude, float period = 0);
  Self& setLoops(int count, LoopType type = LoopType::Restart);  // count -1 = endless
  Self& setId(std::string id);
  // The lifetime token: once it expires the tween is killed without touching its target and without
  // callbacks (they usually belong to the dead object).
  Self& setTarget(std::weak_ptr<void> lifetime);
  template <class T>
  Self& setTarget(const std::shared_ptr<T>& object) {
    setTargetKey(tweenTargetKey(object.get()));
    return setTarget(std::weak_ptr<void>(object));
  }
  // The object killByTarget(object) and isTweening(object) match (set automatically for interface targets).
  Self& setTargetKey(const void* key);
  Self& setUpdate(bool useUnscaledTime);
  Self& setAutoKill(bool autoKill);

  Self& onStart(std::function<void()> f);         // first time it starts (after the delay)
  Self& onUpdate(std::function<void()> f);        // every time it moves
  Self& onStepComplete(std::function<void()> f);  // at the end of every loop
  Self& onComplete(std::function<void()> f);      // when the last loop ends (or complete() is called)
  Self& onKill(std::function<void()> f);          // when killed, after onComplete if it completed

  Self& pause();
  Self& play();
  Self& restart();  // back to the start (delay included) and playing; for tweens kept with setAutoKill(false)
  // Jumps to the end (the end of the current loop for endless tweens), firing what lies between; killed
  // afterwards when auto-kill is on.
  void complete();
  void kill(bool complete = false);

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class TweenHandle : public BasicTweenHandle<TweenHandle> {
 public:
  // Sets the target to the given end value now and tweens back to the value it had (relative: to
  // current + end value). Call before the tween starts.
  TweenHandle& from(bool relative = false);
  // The end value is added to the start value read when the tween starts.
  TweenHandle& setRelative(bool relative = true);
};

// A sequence is a tween made of tweens and callbacks on one timeline. Build it before it starts (it starts
// on the first engine update after its delay); tweens added to it stop being controlled on their own.
class SequenceHandle : public BasicTweenHandle<SequenceHandle> {
 public:
  SequenceHandle& append(const TweenRef& tween);                // at the current end
  SequenceHandle& prepend(const TweenRef& tween);               // at 0, pushing everything later
  SequenceHandle& insert(float atTime, const TweenRef& tween);  // at a given time, in parallel
  SequenceHandle& join(const TweenRef& tween);                  // at the start of the last thing added
  SequenceHandle& appendInterval(float seconds);
  SequenceHandle& prependInterval(float seconds);
  SequenceHandle& appendCallback(std::function<void()> f);
  SequenceHandle& insertCallback(float atTime, std::function<void()> f);
  SequenceHandle& prependCallback(std::function<void()> f);

 private:
  detail::TweenNode* editable();
  SequenceHandle& add(double at, const TweenRef& tween, bool prependIt);
};

extern template class BasicTweenHandle<TweenHandle>;
extern template class BasicTweenHandle<SequenceHandle>;

}  // namespace dl
