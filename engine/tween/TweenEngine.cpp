/*
 * Hands out pooled tween nodes, moves them once per update and takes them back when they die. A
 * factory gets a node from acquire, fills in its inputs and returns a handle stamped with the
 * node's generation; update then advances the node through moveTo. Dying takes two steps: a kill
 * only clears alive and sets dirty_, and compact, run at both ends of update, returns the node to
 * the free list. Positions in active_ thus hold still while callbacks run. nodes_ owns the nodes;
 * the other lists only point to them.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenNode.h"

namespace dl {

using detail::TweenKind;
using detail::TweenNode;
using detail::TweenProp;
using detail::TweenShape;

namespace {

// Negative, NaN and infinite values become 0, so no tween gets a length it could never finish.
float sanitizeDuration(float d) { return d > 0 && std::isfinite(d) ? d : 0.0f; }

// Compares the control blocks, not the pointers, so it still works after the object has died. Two
// empty tokens count as equal, hence the hasToken test in the callers.
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

TweenEngine::TweenEngine() : life_(std::make_shared<char>(0)) {}
// Defined here because destroying nodes_ needs the full TweenNode type, which the header only
// declares.
TweenEngine::~TweenEngine() = default;

// Reuses the node freed last, or grows the pool. The node joins active_ at once, which may
// reallocate that vector; loops that run callbacks therefore go by index and not by iterator.
TweenNode* TweenEngine::acquire() {
  TweenNode* n;
  if (free_.empty()) {
    // Each node is its own allocation, so pointers to it stay valid when nodes_ grows.
    nodes_.push_back(std::make_unique<TweenNode>());
    n = nodes_.back().get();
    n->engine = this;
  } else {
    n = free_.back();
    free_.pop_back();
  }
  n->alive = true;
  n->ease = defaultEase_;
  active_.push_back(n);
  return n;
}

// Returns a node and, recursively, the tweens inside a sequence. The new generation tells the
// node's next use from the old one, so a handle kept from before no longer matches.
void TweenEngine::release(TweenNode* n) {
  for (auto& e : n->elements)
    if (e.tween) release(e.tween);
  n->reset();
  ++n->generation;
  free_.push_back(n);
}

void TweenEngine::compact() {
  // Nested tweens belong to their sequence from now on; dead ones go back to the pool unless a callback
  // of theirs is still running. Releasing after the sweep keeps a sequence's children out of both lists.
  if (!dirty_) return;
  // Cleared before the sweep, because a node that is still busy sets it again below.
  dirty_ = false;
  size_t w = 0;
  for (TweenNode* n : active_) {
    // Dropped from the list but not released: release reaches it later through its sequence's
    // elements.
    if (n->nested) continue;
    if (n->alive) {
      // Survivors slide down in place and keep their order: with A, dead B and C, the list becomes
      // A, C and w ends at 2.
      active_[w++] = n;
    } else if (n->busy > 0 || n->inMove) {
      active_[w++] = n;
      dirty_ = true;  // try again next time
    } else {
      dead_.push_back(n);
    }
  }
  active_.resize(w);
  for (TweenNode* n : dead_) release(n);
  dead_.clear();
}

// A null node gives an empty handle.
TweenHandle TweenEngine::handleOf(TweenNode* n) {
  TweenHandle h;
  if (!n) return h;
  h.engineLife_ = life_;
  h.node_ = n;
  h.generation_ = n->generation;
  return h;
}

void TweenEngine::update(float scaledDt, float unscaledDt) {
  if (updating_) {
    log::warn("TweenEngine::update called from inside a tween callback; ignored");
    return;
  }
  updating_ = true;
  // Clears out what was killed or nested since the last update, before count is taken.
  compact();
  const size_t count = active_.size();  // tweens created by callbacks wait for the next update
  for (size_t i = 0; i < count; ++i) {
    TweenNode* n = active_[i];
    if (!n->alive || n->nested) continue;
    // Tested before the playing check, so a paused tween whose target is gone is removed as well.
    if (n->targetGone()) {
      silentKill(n);
      continue;
    }
    // A finished tween without autoKill stays in the list, alive but idle, so that it can be
    // restarted.
    if (!n->playing || n->complete) continue;
    const double dt = n->unscaled ? unscaledDt : scaledDt;
    // Skips zero, negative and NaN steps.
    if (!(dt > 0)) continue;
    n->moveTo(n->elapsed + dt);
    // The target can also die during moveTo, for example when a callback destroys it.
    if (n->targetDied) {
      silentKill(n);
      continue;
    }
    // alive is tested again because a callback in moveTo may already have killed the tween.
    if (n->alive && n->complete && n->autoKill) killNode(n, false);
  }
  compact();
  updating_ = false;
}

// Ends a tween without onKill. The node stays in active_ until compact takes it out.
void TweenEngine::silentKill(TweenNode* n) {
  n->targetDied = true;
  n->alive = false;
  dirty_ = true;
}

// Killing a null or dead node does nothing, so a second kill cannot fire onKill again. With
// complete set, completeNode does the whole job, including the callback.
void TweenEngine::killNode(TweenNode* n, bool complete) {
  if (!n || !n->alive) return;
  if (n->nested) {
    log::warn("Tween is part of a sequence: kill the sequence instead");
    return;
  }
  if (complete) {
    completeNode(n, true);
    return;
  }
  // Cleared before onKill fires, so a kill of the same tween from inside that callback returns at
  // the first test.
  n->alive = false;
  dirty_ = true;
  if (!n->targetDied) n->fire(n->onKill);
}

// Jumps a tween to its end; it dies there if thenKill or its own autoKill says so. Nested tweens
// are left alone, since their sequence drives them.
void TweenEngine::completeNode(TweenNode* n, bool thenKill) {
  if (!n || !n->alive || n->nested) return;
  if (n->targetGone() || n->targetDied) {
    silentKill(n);
    return;
  }
  // An endless tween has no end to jump to, so its loop count is first fixed to finish with the
  // current cycle: currentCycle() 3 gives 4 loops. The cap keeps the 64-bit count within int.
  if (n->endless()) n->loops = static_cast<int>(std::min<int64_t>(n->currentCycle() + 1, INT_MAX));
  const bool kill = thenKill || n->autoKill;
  if (n->inMove) {  // asked from one of its own callbacks: finish after the current move
    n->moveTo(n->fullDuration());
    // Only noted here: the node stays alive and onKill does not fire in this call.
    if (kill) n->killAfterMove = true;
    return;
  }
  // A tween already at its end is not moved again, only killed if asked.
  if (!n->complete) n->moveTo(n->fullDuration());
  if (n->targetDied) {
    silentKill(n);
    return;
  }
  // Callbacks of the move may have killed it already; the alive test keeps onKill to one call.
  if (kill && n->alive) {
    n->alive = false;
    dirty_ = true;
    n->fire(n->onKill);
  }
}

// Works on a finished tween as long as it is still alive; once killed, it cannot be brought back.
void TweenEngine::restartNode(TweenNode* n) {
  if (!n || !n->alive || n->nested || n->targetDied) return;
  n->rewind();
}

// ------------------------------------------------------------------------------------------- factories

template <class I>
TweenNode* TweenEngine::tweener(const TweenTarget<I>& target, int prop, float duration, uint8_t components) {
  if (!target.object) {
    log::warn("Tween on a null target ignored");
    return nullptr;
  }
  if (target.tracked && target.token.expired()) return nullptr;  // already destroyed: nothing to animate
  TweenNode* n = acquire();
  n->prop = static_cast<TweenProp>(prop);
  n->object = static_cast<void*>(target.object);
  n->duration = sanitizeDuration(duration);
  n->components = components;
  n->hasToken = target.tracked;
  n->token = target.token;
  // The same key that killByTarget(object) and isTweening(object) compute, which is how they find
  // this tween.
  n->targetKey = tweenTargetKey(target.object);
  return n;
}

// The mask has one bit per axis: 0x1 is x, 0x2 is y, 0x7 all three. moveY to 5 passes {0, 5, 0}
// with 0x2, where the zeros only fill the unused axes.
TweenHandle TweenEngine::transformTween(const TweenTarget<ITweenTransform>& t, int prop, Vec3 to, uint8_t mask,
                                        float duration) {
  TweenNode* n = tweener(t, prop, duration, 3);
  if (!n) return {};
  n->axisMask = mask;
  n->input = {{to.x, to.y, to.z, 0}};
  return handleOf(n);
}

TweenHandle TweenEngine::move(TweenTarget<ITweenTransform> t, Vec3 to, float d) {
  return transformTween(t, int(TweenProp::Position), to, 0x7, d);
}
TweenHandle TweenEngine::moveX(TweenTarget<ITweenTransform> t, float x, float d) {
  return transformTween(t, int(TweenProp::Position), {x, 0, 0}, 0x1, d);
}
TweenHandle TweenEngine::moveY(TweenTarget<ITweenTransform> t, float y, float d) {
  return transformTween(t, int(TweenProp::Position), {0, y, 0}, 0x2, d);
}
TweenHandle TweenEngine::localMove(TweenTarget<ITweenTransform> t, Vec3 to, float d) {
  return transformTween(t, int(TweenProp::LocalPosition), to, 0x7, d);
}
TweenHandle TweenEngine::localMoveX(TweenTarget<ITweenTransform> t, float x, float d) {
  return transformTween(t, int(TweenProp::LocalPosition), {x, 0, 0}, 0x1, d);
}
TweenHandle TweenEngine::localMoveY(TweenTarget<ITweenTransform> t, float y, float d) {
  return transformTween(t, int(TweenProp::LocalPosition), {0, y, 0}, 0x2, d);
}
TweenHandle TweenEngine::scale(TweenTarget<ITweenTransform> t, float s, float d) {
  return transformTween(t, int(TweenProp::LocalScale), {s, s, s}, 0x7, d);
}
TweenHandle TweenEngine::scale(TweenTarget<ITweenTransform> t, Vec3 to, float d) {
  return transformTween(t, int(TweenProp::LocalScale), to, 0x7, d);
}
TweenHandle TweenEngine::scaleX(TweenTarget<ITweenTransform> t, float x, float d) {
  return transformTween(t, int(TweenProp::LocalScale), {x, 0, 0}, 0x1, d);
}
TweenHandle TweenEngine::scaleY(TweenTarget<ITweenTransform> t, float y, float d) {
  return transformTween(t, int(TweenProp::LocalScale), {0, y, 0}, 0x2, d);
}
TweenHandle TweenEngine::rotate(TweenTarget<ITweenTransform> t, float z, float d) {
  TweenNode* n = tweener(t, int(TweenProp::RotationZ), d, 1);
  if (!n) return {};
  // Single values travel in the first slot of input, with components set to 1.
  n->input = {{z, 0, 0, 0}};
  return handleOf(n);
}

// Common start of punch and shake. amount is a strength around the current value, not an end value
// to reach.
TweenHandle TweenEngine::wobble(const TweenTarget<ITweenTransform>& t, int prop, int shape, Vec3 amount,
                                float duration, int vibrato, float elasticity, float randomness, bool fadeOut) {
  TweenNode* n = tweener(t, prop, duration, 3);
  if (!n) return {};
  n->shape = static_cast<TweenShape>(shape);
  n->input = {{amount.x, amount.y, amount.z, 0}};
  // Replaces the default ease that acquire has set, so the swings are not bent by it.
  n->ease = Ease::Linear;
  n->vibrato = std::max(1, vibrato);
  n->elasticity = elasticity;
  n->randomness = randomness;
  n->fadeOut = fadeOut;
  // Punches advance it too, so a punch between two shakes changes the second shake's pattern. A
  // rejected target returns earlier and uses up no step.
  rng_ += 0x9E3779B97F4A7C15ull;  // splitmix step: each shake gets its own, reproducible, pattern
  n->seed = rng_;
  return handleOf(n);
}

TweenHandle TweenEngine::punchPosition(TweenTarget<ITweenTransform> t, Vec3 punch, float d, int vibrato,
                                       float elasticity) {
  // Punches pass randomness 0 and always fade out.
  return wobble(t, int(TweenProp::LocalPosition), int(TweenShape::Punch), punch, d, vibrato, elasticity, 0, true);
}
TweenHandle TweenEngine::punchScale(TweenTarget<ITweenTransform> t, Vec3 punch, float d, int vibrato,
                                    float elasticity) {
  return wobble(t, int(TweenProp::LocalScale), int(TweenShape::Punch), punch, d, vibrato, elasticity, 0, true);
}
// Takes the duration before the strength, the reverse of the punch calls.
TweenHandle TweenEngine::shakePosition(TweenTarget<ITweenTransform> t, float d, Vec3 strength, int vibrato,
                                       float randomness, bool fadeOut) {
  return wobble(t, int(TweenProp::LocalPosition), int(TweenShape::Shake), strength, d, vibrato, 0, randomness,
                fadeOut);
}
TweenHandle TweenEngine::shakeScale(TweenTarget<ITweenTransform> t, float d, Vec3 strength, int vibrato,
                                    float randomness, bool fadeOut) {
  return wobble(t, int(TweenProp::LocalScale), int(TweenShape::Shake), strength, d, vibrato, 0, randomness,
                fadeOut);
}

TweenHandle TweenEngine::color(TweenTarget<ITweenColor> t, Color to, float d) {
  TweenNode* n = tweener(t, int(TweenProp::Color), d, 4);
  if (!n) return {};
  n->input = {{to.r, to.g, to.b, to.a}};
  return handleOf(n);
}

TweenHandle TweenEngine::fade(TweenTarget<ITweenAlpha> t, float to, float d) {
  TweenNode* n = tweener(t, int(TweenProp::Alpha), d, 1);
  if (!n) return {};
  n->input = {{to, 0, 0, 0}};
  return handleOf(n);
}

TweenHandle TweenEngine::fill(TweenTarget<ITweenFill> t, float to, float d) {
  TweenNode* n = tweener(t, int(TweenProp::Fill), d, 1);
  if (!n) return {};
  n->input = {{to, 0, 0, 0}};
  return handleOf(n);
}

TweenHandle TweenEngine::value(TweenTarget<ITweenFloat> t, float to, float d) {
  TweenNode* n = tweener(t, int(TweenProp::Float), d, 1);
  if (!n) return {};
  n->input = {{to, 0, 0, 0}};
  return handleOf(n);
}

// Both functions are required; without them no node is taken and the handle is empty. No token or
// target key is stored here, so the engine cannot tell by itself when a captured object dies.
TweenHandle TweenEngine::to(std::function<float()> getter, std::function<void(float)> setter, float end, float d) {
  if (!getter || !setter) {
    log::warn("Tween without a getter or setter ignored");
    return {};
  }
  TweenNode* n = acquire();
  n->prop = TweenProp::FnFloat;
  n->getFloat = std::move(getter);
  n->setFloat = std::move(setter);
  n->components = 1;
  n->duration = sanitizeDuration(d);
  n->input = {{end, 0, 0, 0}};
  return handleOf(n);
}

TweenHandle TweenEngine::toVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float d) {
  if (!getter || !setter) {
    log::warn("Tween without a getter or setter ignored");
    return {};
  }
  TweenNode* n = acquire();
  n->prop = TweenProp::FnVec3;
  n->getVec3 = std::move(getter);
  n->setVec3 = std::move(setter);
  n->components = 3;
  n->duration = sanitizeDuration(d);
  n->input = {{end.x, end.y, end.z, 0}};
  return handleOf(n);
}

TweenHandle TweenEngine::toColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                                 float d) {
  if (!getter || !setter) {
    log::warn("Tween without a getter or setter ignored");
    return {};
  }
  TweenNode* n = acquire();
  n->prop = TweenProp::FnColor;
  n->getColor = std::move(getter);
  n->setColor = std::move(setter);
  n->components = 4;
  n->duration = sanitizeDuration(d);
  n->input = {{end.r, end.g, end.b, end.a}};
  return handleOf(n);
}

// A tween with a delay and no property. The callback is stored as onComplete, so it never runs
// inside this call, and a kill without complete drops it.
TweenHandle TweenEngine::delayedCall(float delay, std::function<void()> callback) {
  TweenNode* n = acquire();
  n->prop = TweenProp::None;
  n->components = 0;
  n->delay = sanitizeDuration(delay);
  n->onComplete = std::move(callback);
  return handleOf(n);
}

SequenceHandle TweenEngine::sequence() {
  TweenNode* n = acquire();
  n->kind = TweenKind::Sequence;
  // Replaces the default ease from acquire, which would otherwise apply to the sequence as a
  // whole.
  n->ease = Ease::Linear;
  n->components = 0;
  SequenceHandle h;
  h.engineLife_ = life_;
  h.node_ = n;
  h.generation_ = n->generation;
  return h;
}

// ------------------------------------------------------------------------------------------- control

template <class Pred>
int TweenEngine::killMatching(Pred pred, bool complete) {
  int count = 0;
  const size_t n = active_.size();  // tweens made by onKill/onComplete callbacks are not swept up
  for (size_t i = 0; i < n; ++i) {
    TweenNode* t = active_[i];
    if (!t->alive || t->nested || !pred(*t)) continue;
    killNode(t, complete);
    ++count;
  }
  return count;
}

int TweenEngine::killByTarget(const std::weak_ptr<void>& token, bool complete) {
  return killMatching([&](const TweenNode& t) { return t.hasToken && sameOwner(t.token, token); }, complete);
}

int TweenEngine::killByTargetKey(const void* key, bool complete) {
  // A null key matches nothing, so tweens without a target are not hit by it.
  if (!key) return 0;
  return killMatching([&](const TweenNode& t) { return t.targetKey == key; }, complete);
}

// Ids must match exactly; an empty id matches the top-level tweens that have none.
int TweenEngine::killById(std::string_view id, bool complete) {
  return killMatching([&](const TweenNode& t) { return t.id == id; }, complete);
}

int TweenEngine::killAll(bool complete) {
  return killMatching([](const TweenNode&) { return true; }, complete);
}

// Passes thenKill as false, so a tween without autoKill stays alive at its end. Such a finished
// tween is counted again by a later call.
int TweenEngine::completeById(std::string_view id) {
  int count = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenNode* t = active_[i];
    if (!t->alive || t->nested || t->id != id) continue;
    completeNode(t, false);
    ++count;
  }
  return count;
}

// Endless tweens finish as well, since completeNode limits their loops first.
int TweenEngine::completeAll() {
  int count = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenNode* t = active_[i];
    if (!t->alive || t->nested) continue;
    completeNode(t, false);
    ++count;
  }
  return count;
}

// Paused tweens count, and so do finished ones kept alive. targetGone is tested because a tween
// with a dead target stays in the list until the next update.
bool TweenEngine::isTweening(const std::weak_ptr<void>& token) const {
  for (const TweenNode* t : active_)
    if (t->alive && !t->nested && t->hasToken && !t->targetGone() && sameOwner(t->token, token)) return true;
  return false;
}

bool TweenEngine::isTweeningKey(const void* key) const {
  if (!key) return false;
  for (const TweenNode* t : active_)
    if (t->alive && !t->nested && !t->targetGone() && t->targetKey == key) return true;
  return false;
}

bool TweenEngine::isTweeningId(std::string_view id) const {
  for (const TweenNode* t : active_)
    if (t->alive && !t->nested && t->id == id) return true;
  return false;
}

// Counted afresh on each call, as active_ may still hold dead or newly nested nodes between
// sweeps.
int TweenEngine::activeCount() const {
  int count = 0;
  for (const TweenNode* t : active_)
    if (t->alive && !t->nested) ++count;
  return count;
}

}  // namespace dl
