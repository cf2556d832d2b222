/*
 * Moves one tween or sequence to an absolute time and turns that time into values on a target.
 * moveTo() handles reentry and calls moveImpl(), which clamps the time, starts the node once its
 * delay has passed, lets locate() split the time into loop and position, applies them and fires
 * callbacks. applyAt() then either eases and writes a value or, for a sequence, steps along its
 * timeline and calls moveTo() on the children, so nesting is plain recursion. Callbacks may stop
 * the node at many points, which is why running() or the result of fire() is checked between
 * steps.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenTargets.h"

namespace dl::detail {
namespace {

// Greater than zero while a sequence replays children silently (loop restarts run backwards).
int g_muted = 0;
// A counter rather than a flag, because a muted replay can reach a nested sequence that mutes
// again, and the inner scope must not end the outer silence.
struct Mute {
  Mute() { ++g_muted; }
  ~Mute() { --g_muted; }
};

TweenValue fromVec3(Vec3 v) { return {{v.x, v.y, v.z, 0}}; }
TweenValue fromColor(Color c) { return {{c.r, c.g, c.b, c.a}}; }
TweenValue fromFloat(float f) { return {{f, 0, 0, 0}}; }
Vec3 toVec3(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
Color toColor(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }

// Maps 0, 0.5 and 1 to themselves with zero slope at both ends, so a punch or shake slows down at
// each waypoint instead of turning sharply.
float smoothStep(float u) { return 0.5f - 0.5f * std::cos(u * kPi); }

// Deterministic 0..1 from (seed, index): shakes replay exactly for the same seed.
float hash01(uint64_t seed, uint64_t index) {
  // Adding 1 to the index keeps seed 0 with index 0 from starting at zero, which the mixing steps
  // below would leave at zero.
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The shift leaves 24 bits, which a float holds exactly, so the result can be 0 but never
  // reaches 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

double TweenNode::fullDuration() const {
  // Infinity also means that the clamp to the full time in moveImpl() never applies to an endless
  // node.
  if (endless()) return std::numeric_limits<double>::infinity();
  // The delay counts once, not per loop: a delay of 0.5 with 3 loops of 2 seconds gives 6.5.
  return delay + duration * loops;
}

void TweenNode::locate(double inner, int64_t& cycle, double& pos) const {
  if (loops == 1) {  // the common case needs no division
    cycle = 0;
    pos = inner < duration ? inner : duration;
    return;
  }
  // Avoids dividing by a zero duration; written this way, the test catches NaN too.
  if (!(duration > 0)) {
    cycle = 0;
    pos = 0;
    return;
  }
  double c = std::floor(inner / duration);
  // The very end belongs to the last loop. With 3 loops of 2 seconds, inner 6 gives cycle 2 at
  // position 2, not cycle 3 at 0, while inner 4 is cycle 2 at position 0.
  if (!endless() && c >= loops) {
    cycle = loops - 1;
    pos = duration;
    return;
  }
  cycle = static_cast<int64_t>(c);
  pos = std::max(0.0, inner - c * duration);
}

int64_t TweenNode::currentCycle() const {
  int64_t c;
  double p;
  locate(std::max(0.0, elapsed - delay), c, p);
  return c;
}

float TweenNode::elapsedPercentage(bool includeLoops) const {
  if (!(duration > 0)) return complete ? 1.0f : 0.0f;
  double inner = std::max(0.0, elapsed - delay);
  // With 3 loops of 2 seconds, inner 5 gives 5/6 here, but 0.5 for the current loop below.
  if (includeLoops && !endless()) return static_cast<float>(std::min(1.0, inner / (duration * loops)));
  int64_t c;
  double p;
  locate(inner, c, p);
  return static_cast<float>(p / duration);
}

// Returns whether the caller may carry on with this node. An empty slot or a muted replay skips
// the call and just reports running().
bool TweenNode::fire(std::function<void()>& slot) {
  if (slot && g_muted == 0) {
    // Called from a moved-out copy so the callback may safely replace its own slot.
    const uint32_t gen = generation;
    auto f = std::move(slot);
    slot = nullptr;
    ++busy;
    f();
    --busy;
    // A changed generation means the node was given to another tween during the callback, so the
    // old function must not be put back into its slot.
    if (generation != gen) return false;
    if (!slot) slot = std::move(f);
  }
  return running();
}

void TweenNode::moveTo(double t) {
  // Reached when a callback moves the node that is calling it. The request is only noted, and the
  // outer call carries it out after its own move; of several requested times the last one counts.
  if (inMove) {
    hasDeferredMove = true;
    deferredMove = t;
    return;
  }
  inMove = true;
  moveImpl(t);
  while (hasDeferredMove && running()) {
    hasDeferredMove = false;
    if (deferredRewind) {
      deferredRewind = false;
      rewindImpl();
    } else {
      moveImpl(deferredMove);
    }
  }
  // The loop can also end because the node stopped running, so leftover requests are dropped here
  // rather than leaking into the next move.
  deferredRewind = false;
  hasDeferredMove = false;
  inMove = false;
  // The kill waits until inMove is cleared and no moveImpl() of this node is left on the stack.
  if (killAfterMove) {
    killAfterMove = false;
    if (alive && engine) engine->killNode(this, false);
  }
}

void TweenNode::moveImpl(double t) {
  if (!running()) return;
  const double full = fullDuration();
  // Turns NaN into 0 along with negative times.
  if (!(t > 0)) t = 0;
  if (t > full) t = full;
  const double prev = elapsed;
  // Repeating a time does nothing, except at the end while complete is not set: a rewound node of
  // zero length stays at time 0 and still has to finish.
  if (started && t == prev && (t < full || complete)) return;
  elapsed = t;

  if (t < delay) {  // inside the delay: only a rewind has anything to do
    if (started && prev > t) {
      complete = false;
      applyAt(0, 0);
    }
    return;
  }
  const bool firstMove = !started;
  if (!started) {
    started = true;
    // The start value is read only now, after the delay, so whatever moved the target in the
    // meantime is taken into account.
    if (!startup()) return;
    if (!fire(onStart)) return;
  }

  const double inner = t - delay;
  int64_t cycle, prevCycle = 0;
  double pos, prevPos;
  locate(inner, cycle, pos);
  // Crossed loops matter only to sequences (their callbacks) and to onStepComplete.
  const bool crossings = kind == TweenKind::Sequence || onStepComplete;
  // On the first move prevCycle stays 0, so a first step long enough to skip loops still counts
  // them from the beginning.
  if (crossings && !firstMove) locate(std::max(0.0, prev - delay), prevCycle, prevPos);

  if (t >= prev) {
    // Every loop crossed is finished in order.
    if (crossings && cycle > prevCycle) {
      // With no delay and 1 second loops, going from 0.5 to 2.25 finishes loops 0 and 1 and fires
      // onStepComplete after each; loop 2 is then applied at 0.25.
      for (int64_t k = prevCycle; k < cycle; ++k) {
        applyAt(k, duration);
        if (!running()) return;
        completedLoops = k + 1;
        if (!fire(onStepComplete)) return;
      }
    }
    applyAt(cycle, pos);
    if (!running()) return;
    completedLoops = t >= full ? loops : cycle;
    if (onUpdate && !fire(onUpdate)) return;
    // locate() never goes past the last loop, so the crossing code above cannot report its end.
    // complete is set before the callbacks so that they see the finished state.
    if (t >= full) {
      complete = true;
      if (!fire(onStepComplete)) return;
      fire(onComplete);
    }
  } else {
    complete = false;
    // A tweener's value depends only on the final loop and position, but a sequence has to take
    // its children back through every loop in between.
    if (kind == TweenKind::Sequence) {
      for (int64_t k = prevCycle; k > cycle; --k) {
        applyAt(k, 0);
        if (!running()) return;
      }
    }
    applyAt(cycle, pos);
    if (!running()) return;
    completedLoops = cycle;
    fire(onUpdate);
  }
}

void TweenNode::rewind() {
  if (inMove) {
    hasDeferredMove = true;
    deferredRewind = true;
    return;
  }
  inMove = true;
  rewindImpl();
  inMove = false;
}

void TweenNode::rewindImpl() {
  {
    Mute mute;
    moveImpl(0);
  }
  // Cleared after the move, since moveImpl(0) leaves a node without delay or length marked
  // complete. started is not touched, so a node that had started keeps the values it read then.
  elapsed = 0;
  complete = false;
  completedLoops = 0;
  playing = true;
  if (kind == TweenKind::Sequence) seqInclusiveLow = true;
}

bool TweenNode::startup() {
  if (targetGone()) {
    targetDied = true;
    return false;
  }
  if (kind == TweenKind::Sequence) {
    seqBuild();
    return true;
  }
  if (valuesFixed) return true;
  startValue = read();
  // Punch and shake have no end value; they add offsetAt() to the start value.
  if (shape != TweenShape::Normal) return true;
  for (int i = 0; i < components; ++i) {
    // From 3 with input 2, an absolute tween gets change -1 and a relative one ends at 5 with
    // change 2. Axes outside the mask get change 0.
    bool driven = (axisMask >> i) & 1;
    float target = relative ? startValue.v[i] + input.v[i] : input.v[i];
    endValue.v[i] = driven ? target : startValue.v[i];
    change.v[i] = endValue.v[i] - startValue.v[i];
  }
  return true;
}

bool TweenNode::applyFrom(bool relativeFrom) {
  if (targetGone()) {
    targetDied = true;
    return false;
  }
  // The roles are swapped: the current value becomes the end and the input the start. At 10 with
  // input 4 the tween runs 4 to 10, or 14 to 10 when relative. The start is written at once, even
  // if a delay follows.
  TweenValue now = read();
  for (int i = 0; i < components; ++i) {
    bool driven = (axisMask >> i) & 1;
    float from = relativeFrom ? now.v[i] + input.v[i] : input.v[i];
    startValue.v[i] = driven ? from : now.v[i];
    endValue.v[i] = now.v[i];
    change.v[i] = endValue.v[i] - startValue.v[i];
  }
  valuesFixed = true;
  write(startValue);
  return true;
}

void TweenNode::applyAt(int64_t cycle, double pos) {
  if (kind == TweenKind::Sequence)
    seqApply(cycle, pos);
  else
    applyTweener(cycle, pos);
}

void TweenNode::applyTweener(int64_t cycle, double pos) {
  if (targetGone()) {
    targetDied = true;
    return;
  }
  const bool backwards = loopType == LoopType::Yoyo && (cycle & 1);
  // Odd yoyo loops mirror the time before easing, so the curve is retraced: position 0.5 of 2
  // seconds is evaluated at 1.5.
  const double p = backwards ? duration - pos : pos;
  const float frac = evaluateEase(ease, static_cast<float>(p), static_cast<float>(duration), overshoot, period);
  TweenValue out;
  if (shape == TweenShape::Normal) {
    // Each incremental loop continues where the previous one ended: start 0, change 10, cycle 2
    // and fraction 0.5 give 25.
    const float loopOffset = loopType == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
    for (int i = 0; i < components; ++i) out.v[i] = startValue.v[i] + change.v[i] * (frac + loopOffset);
  } else {
    TweenValue off = offsetAt(frac);
    for (int i = 0; i < components; ++i) out.v[i] = startValue.v[i] + off.v[i];
  }
  write(out);
}

// Punch: a swing to the full punch, then back and forth, each swing smaller (the backswings scaled by the
// elasticity), ending exactly at the start. Shake: waypoints roughly opposite each other, turned by up to
// `randomness` degrees, shrinking when fadeOut is set; also ending at the start.
TweenValue TweenNode::offsetAt(float fraction) const {
  // The number of swings. At least 2, because the punch amplitude divides by n - 1.
  const int n = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  auto waypoint = [&](int k) -> TweenValue {
    TweenValue w;
    if (k <= 0 || k >= n) return w;
    if (shape == TweenShape::Punch) {
      // For n = 5 the amplitudes at k = 1 to 4 are 1, 0.75, 0.5 and 0.25; with elasticity 0.5 the
      // backswing at k = 2 reaches -0.375 of the punch.
      float amp = static_cast<float>(n - k) / static_cast<float>(n - 1);
      float sign = (k % 2 == 1) ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
      for (int i = 0; i < 3; ++i) w.v[i] = input.v[i] * amp * sign;
    } else {
      float amp = fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
      float base = hash01(seed, 0) * 360.0f;
      float angle = base + 180.0f * static_cast<float>(k) + (hash01(seed, k) * 2.0f - 1.0f) * randomness;
      float r = angle * kDeg2Rad;
      w.v[0] = std::cos(r) * input.v[0] * amp;
      w.v[1] = std::sin(r) * input.v[1] * amp;
      w.v[2] = (hash01(seed, static_cast<uint64_t>(k) + 100003) * 2.0f - 1.0f) * input.v[2] * amp;
    }
    return w;
  };
  // Some eases leave 0..1, hence the clamp. At fraction 1, k is held at n - 1 and u becomes 1,
  // which lands on the zero waypoint n.
  float s = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(n);
  int k = std::min(static_cast<int>(std::floor(s)), n - 1);
  float u = smoothStep(s - static_cast<float>(k));
  TweenValue a = waypoint(k), b = waypoint(k + 1), out;
  for (int i = 0; i < 3; ++i) out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
  return out;
}

// The casts are unchecked, so object must point to the very interface that prop selects. Single
// numbers travel in v[0], as write() expects.
TweenValue TweenNode::read() const {
  switch (prop) {
    case TweenProp::Position: return fromVec3(static_cast<ITweenTransform*>(object)->tweenPosition());
    case TweenProp::LocalPosition: return fromVec3(static_cast<ITweenTransform*>(object)->tweenLocalPosition());
    case TweenProp::LocalScale: return fromVec3(static_cast<ITweenTransform*>(object)->tweenLocalScale());
    case TweenProp::RotationZ: return fromFloat(static_cast<ITweenTransform*>(object)->tweenRotationZ());
    case TweenProp::Color: return fromColor(static_cast<ITweenColor*>(object)->tweenColor());
    case TweenProp::Alpha: return fromFloat(static_cast<ITweenAlpha*>(object)->tweenAlpha());
    case TweenProp::Fill: return fromFloat(static_cast<ITweenFill*>(object)->tweenFill());
    case TweenProp::Float: return fromFloat(static_cast<ITweenFloat*>(object)->tweenFloat());
    case TweenProp::FnFloat: return fromFloat(getFloat());
    case TweenProp::FnVec3: return fromVec3(getVec3());
    case TweenProp::FnColor: return fromColor(getColor());
    case TweenProp::None: break;
  }
  return {};
}

void TweenNode::write(const TweenValue& value) {
  TweenValue v = value;
  if ((axisMask & 0x7) != 0x7 && components == 3) {
    // Single-axis tweens leave the other axes to whoever else moves the target.
    TweenValue now = read();
    for (int i = 0; i < 3; ++i)
      if (!((axisMask >> i) & 1)) v.v[i] = now.v[i];
  }
  switch (prop) {
    case TweenProp::Position: static_cast<ITweenTransform*>(object)->setTweenPosition(toVec3(v)); break;
    case TweenProp::LocalPosition: static_cast<ITweenTransform*>(object)->setTweenLocalPosition(toVec3(v)); break;
    case TweenProp::LocalScale: static_cast<ITweenTransform*>(object)->setTweenLocalScale(toVec3(v)); break;
    case TweenProp::RotationZ: static_cast<ITweenTransform*>(object)->setTweenRotationZ(v.v[0]); break;
    case TweenProp::Color: static_cast<ITweenColor*>(object)->setTweenColor(toColor(v)); break;
    case TweenProp::Alpha: static_cast<ITweenAlpha*>(object)->setTweenAlpha(v.v[0]); break;
    case TweenProp::Fill: static_cast<ITweenFill*>(object)->setTweenFill(v.v[0]); break;
    case TweenProp::Float: static_cast<ITweenFloat*>(object)->setTweenFloat(v.v[0]); break;
    case TweenProp::FnFloat: setFloat(v.v[0]); break;
    case TweenProp::FnVec3: setVec3(toVec3(v)); break;
    case TweenProp::FnColor: setColor(toColor(v)); break;
    case TweenProp::None: break;
  }
}

void TweenNode::reset() {
  TweenEngine* e = engine;
  uint32_t gen = generation;
  std::string keepId = std::move(id);
  auto keepElements = std::move(elements);
  auto keepBoundaries = std::move(boundaries);
  *this = TweenNode{};
  engine = e;
  // Resetting the generation as well could let a handle from an earlier use match this node again.
  generation = gen;
  // Keep the buffers' capacity for the next use of this node.
  id = std::move(keepId);
  id.clear();
  elements = std::move(keepElements);
  elements.clear();
  boundaries = std::move(keepBoundaries);
  boundaries.clear();
}

// ---------------------------------------------------------------- sequences

void TweenNode::seqAdd(double at, TweenNode* child) {
  SequenceElement e;
  e.at = std::max(0.0, at);
  // The child's delay and loops are fixed into the end here; controllable() refuses to change them
  // once the child is nested.
  e.end = e.at + child->fullDuration();
  e.tween = child;
  elements.push_back(std::move(e));
  lastAddedAt = at;
  duration = std::max(duration, elements.back().end);
}

void TweenNode::seqAddCallback(double at, std::function<void()> cb) {
  SequenceElement e;
  e.at = e.end = std::max(0.0, at);
  e.callback = std::move(cb);
  elements.push_back(std::move(e));
  lastAddedAt = at;
  duration = std::max(duration, at);
}

void TweenNode::seqShift(double by) {
  for (auto& e : elements) {
    e.at += by;
    e.end += by;
  }
  duration += by;
}

void TweenNode::seqBuild() {
  // Stable, so elements with the same start time keep the order in which they were added.
  std::stable_sort(elements.begin(), elements.end(),
                   [](const SequenceElement& a, const SequenceElement& b) { return a.at < b.at; });
  boundaries.clear();
  for (const auto& e : elements) {
    boundaries.push_back(e.at);
    boundaries.push_back(e.end);
  }
  std::sort(boundaries.begin(), boundaries.end());
  // Tweens at 0..2 and 1..3 with a callback at 2 leave the boundaries 0, 1, 2, 3.
  boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
  seqPos = 0;
  seqCycle = 0;
  seqInclusiveLow = true;
}

void TweenNode::seqApply(int64_t cycle, double pos) {
  const bool yoyo = loopType == LoopType::Yoyo;
  double p = (yoyo && (cycle & 1)) ? duration - pos : pos;
  if (ease != Ease::Linear && duration > 0) {
    p = duration * evaluateEase(ease, static_cast<float>(p), static_cast<float>(duration), overshoot, period);
    // An ease that overshoots must not lead off the timeline, so the sequence holds at its end
    // instead.
    p = std::clamp(p, 0.0, duration);
  }
  // A later loop starts from rewound children, and going back to an earlier loop first plays the
  // children silently to the end so they can run backwards from there. Yoyo needs neither, since
  // one loop's end is where the next begins.
  if (cycle != seqCycle) {
    if (!yoyo && cycle > seqCycle) {
      seqRewind();
      seqPos = 0;
      seqInclusiveLow = true;
    } else if (!yoyo && cycle < seqCycle) {
      Mute mute;
      seqForward(seqPos, duration);
      seqPos = duration;
    }
    seqCycle = cycle;
  }
  if (!running()) return;
  const double from = seqPos;
  seqPos = p;
  // The equal case lets callbacks at exactly 0 fire when the sequence starts or restarts without
  // advancing.
  if (p > from || (p == from && seqInclusiveLow))
    seqForward(from, p);
  else if (p < from)
    seqBackward(from, p);
}

void TweenNode::seqForward(double a, double b) {
  // Steps cover the times after a up to and including b, so a callback on a boundary fires in one
  // step only. Just the first step after a start or rewind includes its lower end.
  bool inclusive = seqInclusiveLow;
  seqInclusiveLow = false;
  // Stop at every element boundary so completions and callbacks happen in time order.
  auto it = std::upper_bound(boundaries.begin(), boundaries.end(), a);
  double from = a;
  // With boundaries 0, 1, 2, 3, going from 0.5 to 2.5 steps to 1, 2 and then 2.5.
  for (; it != boundaries.end() && *it < b; ++it) {
    seqStep(from, *it, inclusive);
    if (!running()) return;
    inclusive = false;
    from = *it;
  }
  seqStep(from, b, inclusive);
}

void TweenNode::seqBackward(double a, double b) {
  // The mirror of seqForward(): from 2.5 to 0.5 it steps to 2, 1 and then 0.5. Callbacks at the
  // lower end of a step fire and those at its upper end do not.
  auto it = std::lower_bound(boundaries.begin(), boundaries.end(), a);
  double from = a;
  while (it != boundaries.begin()) {
    --it;
    if (*it <= b) break;
    if (*it >= from) continue;
    seqStepBack(from, *it);
    if (!running()) return;
    from = *it;
  }
  seqStepBack(from, b);
}

void TweenNode::seqStep(double a, double b, bool inclusiveLow) {
  for (size_t i = 0; i < elements.size(); ++i) {
    SequenceElement& e = elements[i];
    if (!e.tween) {
      if ((e.at > a || (inclusiveLow && e.at == a)) && e.at <= b) {
        if (!fire(e.callback)) return;
      }
      continue;
    }
    if (b < e.at || a > e.end) continue;
    TweenNode* child = e.tween;
    // A child that no longer runs is passed over, and the rest of the sequence plays on.
    if (!child->running()) continue;
    // The child gets time relative to its own start, its delay included: for a child at 1..3,
    // sequence time 2.5 becomes 1.5.
    child->moveTo(std::min(b, e.end) - e.at);
    if (!running()) return;
  }
}

void TweenNode::seqStepBack(double a, double b) {
  for (size_t i = elements.size(); i-- > 0;) {
    SequenceElement& e = elements[i];
    if (!e.tween) {
      if (e.at >= b && e.at < a) {
        if (!fire(e.callback)) return;
      }
      continue;
    }
    if (a < e.at || b > e.end) continue;
    TweenNode* child = e.tween;
    // Moving a child that never started could start it and read its start value while going
    // backwards.
    if (!child->running() || !child->started) continue;
    child->moveTo(std::max(0.0, b - e.at));
    if (!running()) return;
  }
}

void TweenNode::seqRewind() {
  Mute mute;
  // Last to first, so the earliest child writes last. If one tween takes x from 0 to 5 and the
  // next from 5 to 8, this order ends at 0; the other would leave 5.
  for (size_t i = elements.size(); i-- > 0;) {
    TweenNode* child = elements[i].tween;
    if (!child || !child->running() || !child->started) continue;
    child->moveTo(0);
    // A child of zero length is still marked complete after moving to 0, and would then ignore the
    // next pass.
    child->complete = false;
  }
}

}  // namespace dl::detail
