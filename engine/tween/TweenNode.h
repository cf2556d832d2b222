#pragma once
// Internal: one pooled tween or sequence. Game code reaches it only through TweenHandle/SequenceHandle;
// the engine owns every node and recycles it when the tween is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace dl {
class TweenEngine;
}

namespace dl::detail {

struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

enum class TweenKind : uint8_t { Tweener, Sequence };
// What the tweener reads and writes. Fn* use the getter/setter functions, the rest the target interfaces.
enum class TweenProp : uint8_t { None, Position, LocalPosition, LocalScale, RotationZ, Color, Alpha, Fill, Float,
                                 FnFloat, FnVec3, FnColor };
enum class TweenShape : uint8_t { Normal, Punch, Shake };

class TweenNode;

// One entry of a sequence timeline: a nested tween, or a callback (tween == nullptr) at `at`.
struct SequenceElement {
  double at = 0;
  double end = 0;
  TweenNode* tween = nullptr;
  std::function<void()> callback;
};

class TweenNode {
 public:
  // Fields are ordered hot-first: what every update reads sits in the first cache lines.
  TweenEngine* engine = nullptr;
  uint32_t generation = 1;
  bool alive = false;        // false once killed; recycled at the engine's next safe point
  bool nested = false;       // lives inside a sequence, which drives it
  bool targetDied = false;   // its target's token expired: never touch the target again
  bool playing = true;
  bool complete = false;
  bool started = false;
  bool unscaled = false;
  bool autoKill = true;
  bool hasToken = false;
  bool inMove = false;       // re-entrancy: moves asked for by callbacks run after the current one
  bool hasDeferredMove = false;
  bool relative = false;
  TweenKind kind = TweenKind::Tweener;
  // What the tweener reads and writes, and how.
  TweenProp prop = TweenProp::None;
  TweenShape shape = TweenShape::Normal;
  uint8_t axisMask = 0xF;  // which components the tween drives (single-axis tweens)
  uint8_t components = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float delay = 0;
  int loops = 1;  // -1 = endless
  double duration = 0;
  double elapsed = 0;  // local time including the delay
  int64_t completedLoops = 0;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  void* object = nullptr;  // the target interface, typed by `prop`
  TweenValue startValue, change;
  std::weak_ptr<void> token;
  std::function<void()> onUpdate, onStepComplete;

  // --- colder: callbacks and options read at start, end or on request
  std::function<void()> onStart, onComplete, onKill;
  std::string id;
  const void* targetKey = nullptr;
  int busy = 0;  // callbacks running on this node: it must not be recycled meanwhile
  double deferredMove = 0;
  bool killAfterMove = false;
  bool deferredRewind = false;
  bool valuesFixed = false;  // from(): start and end already chosen
  bool fadeOut = true;
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  uint64_t seed = 0;
  TweenValue input;  // end value as given (or punch / shake strength)
  TweenValue endValue;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<Vec3()> getVec3;
  std::function<void(Vec3)> setVec3;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;

  // --- sequence data
  std::vector<SequenceElement> elements;
  std::vector<double> boundaries;
  double lastAddedAt = 0;
  double seqPos = 0;
  int64_t seqCycle = 0;
  bool seqInclusiveLow = true;

  bool running() const { return alive && !targetDied; }
  bool targetGone() const { return hasToken && token.expired(); }
  bool endless() const { return loops < 0; }
  double fullDuration() const;
  int64_t currentCycle() const;
  float elapsedPercentage(bool includeLoops) const;

  // Moves the local time (delay included) to t, applying values and firing callbacks on the way.
  void moveTo(double t);
  // Reads the target now and fixes start = value given, end = current (from-tweens).
  bool applyFrom(bool relativeFrom);
  // Back to time 0 without firing callbacks (restart).
  void rewind();
  void reset();
  // Runs a callback slot; false when the node stopped running meanwhile (killed, target gone).
  bool fire(std::function<void()>& slot);

  // Sequence building.
  void seqAdd(double at, TweenNode* child);
  void seqAddCallback(double at, std::function<void()> cb);
  void seqShift(double by);

 private:
  void moveImpl(double t);
  void rewindImpl();
  bool startup();
  void locate(double inner, int64_t& cycle, double& pos) const;
  void applyAt(int64_t cycle, double pos);
  void applyTweener(int64_t cycle, double pos);
  TweenValue read() const;
  void write(const TweenValue& v);
  TweenValue offsetAt(float fraction) const;

  void seqBuild();
  void seqApply(int64_t cycle, double pos);
  void seqForward(double a, double b);
  void seqBackward(double a, double b);
  void seqStep(double a, double b, bool inclusiveLow);
  void seqStepBack(double a, double b);
  void seqRewind();
};

}  // namespace dl::detail
