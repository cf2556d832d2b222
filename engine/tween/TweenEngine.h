#pragma once
// The tween engine: creates, advances and kills tweens. One per engine (engine.system<TweenEngine>();
// the TweenModule's stage calls update once a frame).
//
// Tweens are pooled: after warm-up, creating and updating tweens does not allocate (callbacks that capture
// more than a couple of pointers are the caller's allocation). Callbacks may create and kill tweens freely
// while the engine updates: new tweens first move on the next update, killed ones stop at once.
//
// A tween whose target token expires is killed silently: its target is not touched and none of its
// callbacks run (they usually belong to the object that just died).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Systems.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTargets.h"

namespace dl {

namespace detail {
class TweenNode;
}

class TweenEngine {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Tweens;
  TweenEngine();
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Advances every playing tween by the scaled or the unscaled step (each tween's setUpdate choice).
  // A step of 0 (time scale 0) leaves scaled tweens where they are.
  void update(float scaledDt, float unscaledDt);

  // --- transforms (positions are world unless "local"; rotation is z in degrees, no wrap-around)
  TweenHandle move(TweenTarget<ITweenTransform> target, Vec3 to, float duration);
  TweenHandle moveX(TweenTarget<ITweenTransform> target, float x, float duration);
  TweenHandle moveY(TweenTarget<ITweenTransform> target, float y, float duration);
  TweenHandle localMove(TweenTarget<ITweenTransform> target, Vec3 to, float duration);
  TweenHandle localMoveX(TweenTarget<ITweenTransform> target, float x, float duration);
  TweenHandle localMoveY(TweenTarget<ITweenTransform> target, float y, float duration);
  TweenHandle scale(TweenTarget<ITweenTransform> target, float uniform, float duration);
  TweenHandle scale(TweenTarget<ITweenTransform> target, Vec3 to, float duration);
  TweenHandle scaleX(TweenTarget<ITweenTransform> target, float x, float duration);
  TweenHandle scaleY(TweenTarget<ITweenTransform> target, float y, float duration);
  TweenHandle rotate(TweenTarget<ITweenTransform> target, float zDegrees, float duration);
  // Punch and shake move the local position (or scale) around its value at the start and end exactly there.
  // vibrato: swings per second; elasticity 0..1: how far the backswings go; randomness: degrees of
  // deviation between shake directions. Shakes are deterministic for a given engine seed.
  TweenHandle punchPosition(TweenTarget<ITweenTransform> target, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
  TweenHandle punchScale(TweenTarget<ITweenTransform> target, Vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1);
  TweenHandle shakePosition(TweenTarget<ITweenTransform> target, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
  TweenHandle shakeScale(TweenTarget<ITweenTransform> target, float duration, Vec3 strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);

  // --- colours, opacity, fills, single values
  TweenHandle color(TweenTarget<ITweenColor> target, Color to, float duration);
  TweenHandle fade(TweenTarget<ITweenAlpha> target, float to, float duration);
  TweenHandle fill(TweenTarget<ITweenFill> target, float to, float duration);
  TweenHandle value(TweenTarget<ITweenFloat> target, float to, float duration);

  // --- anything, through a getter and a setter (give a lifetime token with setTarget when they capture
  // an object that may die first)
  TweenHandle to(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  TweenHandle toVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
  TweenHandle toColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      float duration);

  // A callback after a delay, as a tween (kill it to cancel).
  TweenHandle delayedCall(float delay, std::function<void()> callback);
  SequenceHandle sequence();

  // --- control; each returns how many tweens it affected. Only top-level tweens match (a sequence matches
  // through its own id and target).
  int killByTarget(const std::weak_ptr<void>& token, bool complete = false);
  template <class T>
  int killByTarget(const T* object, bool complete = false) { return killByTargetKey(tweenTargetKey(object), complete); }
  int killByTargetKey(const void* key, bool complete = false);
  int killById(std::string_view id, bool complete = false);
  int killAll(bool complete = false);
  int completeById(std::string_view id);
  int completeAll();
  bool isTweening(const std::weak_ptr<void>& token) const;
  template <class T>
  bool isTweening(const T* object) const { return isTweeningKey(tweenTargetKey(object)); }
  bool isTweeningKey(const void* key) const;
  bool isTweeningId(std::string_view id) const;

  int activeCount() const;                  // live top-level tweens and sequences, paused ones included
  size_t pooledCount() const { return nodes_.size(); }  // nodes ever allocated (pool size)

  void setDefaultEase(Ease ease) { defaultEase_ = ease; }
  Ease defaultEase() const { return defaultEase_; }
  void setRandomSeed(uint64_t seed) { rng_ = seed; }

  // --- used by handles and nodes
  void killNode(detail::TweenNode* n, bool complete);
  void completeNode(detail::TweenNode* n, bool thenKill);
  void restartNode(detail::TweenNode* n);
  void markDirty() { dirty_ = true; }  // a tween died or joined a sequence: sweep at the next safe point

 private:
  detail::TweenNode* acquire();
  void release(detail::TweenNode* n);
  void compact();
  TweenHandle handleOf(detail::TweenNode* n);
  template <class I>
  detail::TweenNode* tweener(const TweenTarget<I>& target, int prop, float duration, uint8_t components);
  TweenHandle transformTween(const TweenTarget<ITweenTransform>& t, int prop, Vec3 to, uint8_t mask, float duration);
  TweenHandle wobble(const TweenTarget<ITweenTransform>& t, int prop, int shape, Vec3 amount, float duration,
                     int vibrato, float elasticity, float randomness, bool fadeOut);
  void silentKill(detail::TweenNode* n);
  template <class Pred>
  int killMatching(Pred pred, bool complete);

  std::vector<std::unique_ptr<detail::TweenNode>> nodes_;
  std::vector<detail::TweenNode*> free_;
  std::vector<detail::TweenNode*> active_;
  std::vector<detail::TweenNode*> dead_;
  std::shared_ptr<char> life_;
  bool updating_ = false;
  bool dirty_ = false;
  Ease defaultEase_ = Ease::OutQuad;
  uint64_t rng_ = 0x5EEDull;
  friend class TweenRef;
  template <class S>
  friend class BasicTweenHandle;
  friend class SequenceHandle;
};

}  // namespace dl
