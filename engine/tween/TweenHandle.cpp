/*
 * Resolves a handle to its node on each call, then edits the node's fields directly or passes the
 * work to the node's engine; when the node is gone, nothing changes. Queries, easing, callbacks
 * and target settings go through node(), while calls that would disturb a parent sequence's timing
 * go through controllable(), which turns nested nodes away. Sequence building runs through
 * editable() and add() into the node's seq functions, and has to end before the sequence starts,
 * because its timeline is sorted at that moment.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenNode.h"

namespace dl {

using detail::TweenKind;
using detail::TweenNode;
using detail::TweenShape;

// ------------------------------------------------------------------------------------------- TweenRef

TweenNode* TweenRef::node() const {
  // The engine's lifetime is tested before node_ is read, so a handle that outlives its engine
  // returns here without touching the pointer.
  if (!node_ || engineLife_.expired()) return nullptr;
  // The pointer alone does not identify a tween: a node object can be used again, and then only a
  // differing generation tells an old handle that its tween is gone.
  if (node_->generation != generation_ || !node_->alive) return nullptr;
  return node_;
}

TweenNode* TweenRef::controllable() const {
  TweenNode* n = node();
  if (n && n->nested) {
    log::warn("Tween is part of a sequence: control the sequence instead");
    return nullptr;
  }
  return n;
}

bool TweenRef::isActive() const {
  TweenNode* n = node();
  // The node sets targetDied by itself in the middle of a move, while alive can still be true, so
  // both have to be looked at.
  return n && !n->targetDied;
}

bool TweenRef::isPlaying() const {
  TweenNode* n = node();
  return n && !n->targetDied && n->playing && !n->complete;
}

bool TweenRef::isComplete() const {
  TweenNode* n = node();
  return n && n->complete;
}

bool TweenRef::isNested() const {
  TweenNode* n = node();
  return n && n->nested;
}

float TweenRef::elapsedPercentage(bool includeLoops) const {
  TweenNode* n = node();
  return n ? n->elapsedPercentage(includeLoops) : 0.0f;
}

float TweenRef::duration(bool includeLoops) const {
  TweenNode* n = node();
  if (!n) return 0;
  if (!includeLoops) return static_cast<float>(n->duration);
  // Endless tweens store loops as -1, so the product below would give -2 for a two second loop.
  if (n->endless()) return -1;
  return static_cast<float>(n->duration * n->loops);
}

int TweenRef::completedLoops() const {
  TweenNode* n = node();
  return n ? static_cast<int>(n->completedLoops) : 0;
}

std::string TweenRef::id() const {
  TweenNode* n = node();
  return n ? n->id : std::string{};
}

// ------------------------------------------------------------------------------------------- options

template <class Self>
Self& BasicTweenHandle<Self>::setDelay(float seconds) {
  if (TweenNode* n = controllable()) {
    // elapsed includes the delay, so changing it on a started node would shift the position within
    // the loops. Negative, NaN and infinite delays are stored as 0.
    if (n->started)
      log::warn("Tween delay set after the tween started; ignored");
    else
      n->delay = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0f;
  }
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::setEase(Ease ease) {
  if (TweenNode* n = node()) n->ease = ease;
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::setEase(Ease ease, float overshootOrAmplitude, float period) {
  if (TweenNode* n = node()) {
    n->ease = ease;
    n->overshoot = overshootOrAmplitude;
    n->period = period;
  }
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::setLoops(int count, LoopType type) {
  if (TweenNode* n = controllable()) {
    // loops ends up as -1 or at least 1, never 0: a count of -5 is stored as -1 and a count of 0
    // as 1.
    n->loops = count < 0 ? -1 : std::max(1, count);
    n->loopType = type;
  }
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::setId(std::string id) {
  if (TweenNode* n = node()) n->id = std::move(id);
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::setTarget(std::weak_ptr<void> lifetime) {
  if (TweenNode* n = node()) {
    n->token = std::move(lifetime);
    // An empty weak_ptr also reports itself expired, so this flag is needed to tell a node without
    // a token from one whose token has run out.
    n->hasToken = true;
  }
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::setTargetKey(const void* key) {
  if (TweenNode* n = node()) n->targetKey = key;
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::setUpdate(bool useUnscaledTime) {
  if (TweenNode* n = controllable()) n->unscaled = useUnscaledTime;
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::setAutoKill(bool autoKill) {
  if (TweenNode* n = controllable()) n->autoKill = autoKill;
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::onStart(std::function<void()> f) {
  // Callbacks may be set on nested tweens too. One replaced from inside its own call stays
  // replaced, because fire() puts the old function back only into an empty slot.
  if (TweenNode* n = node()) n->onStart = std::move(f);
  return self();
}
template <class Self>
Self& BasicTweenHandle<Self>::onUpdate(std::function<void()> f) {
  if (TweenNode* n = node()) n->onUpdate = std::move(f);
  return self();
}
template <class Self>
Self& BasicTweenHandle<Self>::onStepComplete(std::function<void()> f) {
  if (TweenNode* n = node()) n->onStepComplete = std::move(f);
  return self();
}
template <class Self>
Self& BasicTweenHandle<Self>::onComplete(std::function<void()> f) {
  if (TweenNode* n = node()) n->onComplete = std::move(f);
  return self();
}
template <class Self>
Self& BasicTweenHandle<Self>::onKill(std::function<void()> f) {
  if (TweenNode* n = node()) n->onKill = std::move(f);
  return self();
}

// ------------------------------------------------------------------------------------------- control

template <class Self>
Self& BasicTweenHandle<Self>::pause() {
  if (TweenNode* n = controllable()) n->playing = false;
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::play() {
  if (TweenNode* n = controllable()) n->playing = true;
  return self();
}

template <class Self>
Self& BasicTweenHandle<Self>::restart() {
  if (TweenNode* n = controllable()) n->engine->restartNode(n);
  return self();
}

template <class Self>
void BasicTweenHandle<Self>::complete() {
  if (TweenNode* n = controllable()) n->engine->completeNode(n, false);
}

template <class Self>
void BasicTweenHandle<Self>::kill(bool complete) {
  if (TweenNode* n = controllable()) n->engine->killNode(n, complete);
}

// The member templates are defined in this source file only, so another handle type needs its own
// instantiation here, matching the extern declaration in the header.
template class BasicTweenHandle<TweenHandle>;
template class BasicTweenHandle<SequenceHandle>;

// ------------------------------------------------------------------------------------------- TweenHandle

TweenHandle& TweenHandle::from(bool relative) {
  TweenNode* n = controllable();
  if (!n) return *this;
  if (n->kind != TweenKind::Tweener || n->shape != TweenShape::Normal || n->components == 0) {
    log::warn("from() applies to value tweens only; ignored");
  } else if (n->started || n->valuesFixed) {
    log::warn("from() after the tween started; ignored");
  } else if (!n->applyFrom(relative)) {
    n->alive = false;  // the target is already gone
    n->engine->markDirty();
  }
  return *this;
}

TweenHandle& TweenHandle::setRelative(bool relative) {
  TweenNode* n = node();
  if (!n) return *this;
  // relative is read once, in startup(), and not at all when valuesFixed is set, so a later change
  // would have no effect.
  if (n->started || n->valuesFixed)
    log::warn("setRelative() after the tween started (or after from()); ignored");
  else
    n->relative = relative;
  return *this;
}

// ------------------------------------------------------------------------------------------- sequences

TweenNode* SequenceHandle::editable() {
  TweenNode* n = controllable();
  if (!n || n->kind != TweenKind::Sequence) return nullptr;
  // seqBuild() sorts the elements and derives the boundaries at the start; an element added
  // afterwards would be missing from both.
  if (n->started) {
    log::warn("Sequence already started: it can no longer change");
    return nullptr;
  }
  return n;
}

SequenceHandle& SequenceHandle::add(double at, const TweenRef& tween, bool prependIt) {
  TweenNode* seq = editable();
  if (!seq) return *this;
  TweenNode* child = tween.node();
  if (!child || child->targetDied) {
    log::warn("Sequence: the tween to add is gone; ignored");
    return *this;
  }
  // A node has a single elapsed time, so it cannot follow two timelines, and a sequence inside
  // itself would recurse.
  if (child == seq || child->nested || child->engine != seq->engine) {
    log::warn("Sequence: a tween can be in one sequence of its own engine only; ignored");
    return *this;
  }
  if (child->started) {
    log::warn("Sequence: the tween to add has already started; ignored");
    return *this;
  }
  // An endless child has an infinite fullDuration(), which would make the sequence's own duration
  // infinite as well.
  if (child->endless()) {
    log::warn("Sequence: endless loops are not allowed inside a sequence; playing one loop");
    child->loops = 1;
  }
  child->nested = true;
  // A child paused earlier could not be resumed through its own handle any more, since
  // controllable() refuses it once nested is set.
  child->playing = true;
  seq->engine->markDirty();
  if (prependIt) {
    // The shift comes first and includes the child's delay. With a delay of 0.5 and a duration of
    // 1, a 2 second sequence moves to 1.5..3.5 and the child takes 0..1.5.
    seq->seqShift(child->fullDuration());
    seq->seqAdd(0, child);
  } else {
    seq->seqAdd(at, child);
  }
  return *this;
}

SequenceHandle& SequenceHandle::append(const TweenRef& tween) {
  TweenNode* seq = editable();
  // duration is the latest end on the timeline, not the end of the last addition: after a tween at
  // 0..3 and an insert at 1..2, this appends at 3.
  return seq ? add(seq->duration, tween, false) : *this;
}

SequenceHandle& SequenceHandle::prepend(const TweenRef& tween) { return add(0, tween, true); }

SequenceHandle& SequenceHandle::insert(float atTime, const TweenRef& tween) {
  return add(std::max(0.0f, atTime), tween, false);
}

SequenceHandle& SequenceHandle::join(const TweenRef& tween) {
  TweenNode* seq = editable();
  return seq ? add(seq->lastAddedAt, tween, false) : *this;
}

SequenceHandle& SequenceHandle::appendInterval(float seconds) {
  if (TweenNode* seq = editable()) {
    // Taken before duration grows, so a join() after the interval starts together with it:
    // appending 1 second to a 2 second sequence gives lastAddedAt 2 and duration 3.
    seq->lastAddedAt = seq->duration;
    seq->duration += std::max(0.0f, seconds);
  }
  return *this;
}

SequenceHandle& SequenceHandle::prependInterval(float seconds) {
  if (TweenNode* seq = editable()) {
    seq->seqShift(std::max(0.0f, seconds));
    // seqShift() leaves lastAddedAt alone; the interval just added begins at 0.
    seq->lastAddedAt = 0;
  }
  return *this;
}

SequenceHandle& SequenceHandle::appendCallback(std::function<void()> f) {
  if (TweenNode* seq = editable()) seq->seqAddCallback(seq->duration, std::move(f));
  return *this;
}

SequenceHandle& SequenceHandle::insertCallback(float atTime, std::function<void()> f) {
  // A time beyond the current end lengthens the sequence: a callback at 5 in a 3 second sequence
  // makes it 5 seconds long.
  if (TweenNode* seq = editable()) seq->seqAddCallback(std::max(0.0f, atTime), std::move(f));
  return *this;
}

SequenceHandle& SequenceHandle::prependCallback(std::function<void()> f) {
  if (TweenNode* seq = editable()) seq->seqAddCallback(0, std::move(f));
  return *this;
}

}  // namespace dl
