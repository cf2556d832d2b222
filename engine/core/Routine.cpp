/*
 * Runs coroutines as stacks of frames, one stack per started routine, with the innermost nested
 * call on top. start() runs a routine straight to its first wait; from then on the two resume
 * passes ask ready() about the top frame's wait and hand the state to drive(). Stopping destroys
 * the frames at once or, while the routine is executing, sets a flag that drive() acts on when
 * control returns. Finished states stay listed until sweep() or clear(), so stopping a routine
 * does not shift the indices of a running pass.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dl {

// Swallows the exception: the frame then counts as done, so an awaiting parent resumes as if the
// child had ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error("A stepped routine failed: {}", e.what());
  } catch (...) {
    log::error("A stepped routine failed with an unknown error");
  }
}

namespace detail {
// Deadlines are absolute: WaitSeconds{0.5f} begun at time 2 stores until = 2.5.
void setWait(Routine::Handle h, RoutineWait::Kind kind, double seconds, std::function<bool()> cond) {
  auto& w = h.promise().wait;
  w.kind = kind;
  w.condition = std::move(cond);
  Engine* e = Engine::currentOrNull();
  w.frame = e ? e->time().frameCount : 0;
  if (kind == RoutineWait::Kind::Seconds) w.until = (e ? e->time().time : 0) + seconds;
  if (kind == RoutineWait::Kind::RealSeconds) w.until = (e ? e->time().unscaledTime : 0) + seconds;
}
}  // namespace detail

RoutineState::~RoutineState() { destroyFrames(); }

void RoutineState::destroyFrames() {
  if (destroying) return;  // a local's destructor stopped this routine again
  destroying = true;
  // Innermost first, so a parent's locals outlive its child's.
  while (!stack.empty()) {
    // Popped before destruction, because a local's destructor can re-enter this state.
    auto h = stack.back();
    stack.pop_back();
    // A child is still here when a stop came between its co_await and drive() moving it to the
    // stack.
    if (h.promise().child) { h.promise().child.destroy(); h.promise().child = nullptr; }
    h.destroy();
  }
  finished = true;
  destroying = false;
}

RoutineHandle RoutineRunner::start(Routine r, Component* owner) {
  auto s = std::make_shared<RoutineState>();
  s->owner = owner;
  auto h = r.release();
  if (!h) { s->finished = true; return RoutineHandle(s); }
  s->stack.push_back(h);
  states_.push_back(s);
  drive(*s);
  return RoutineHandle(s);
}

void RoutineRunner::drive(RoutineState& s) {
  s.running = true;
  while (!s.stack.empty() && !s.stopRequested) {
    auto h = s.stack.back();
    h.promise().wait = RoutineWait{};
    h.resume();
    // Tested before done(): destroyFrames() below then cleans up the whole stack, this frame
    // included.
    if (s.stopRequested) break;
    if (h.done()) {
      h.destroy();
      s.stack.pop_back();
      continue;  // resume the parent at once: its nested wait is over
    }
    auto& w = h.promise().wait;
    if (w.kind == RoutineWait::Kind::Child) {
      auto child = h.promise().child;
      h.promise().child = nullptr;
      s.stack.push_back(child);
      continue;
    }
    break;  // a real wait
  }
  s.running = false;
  if (s.stopRequested || s.stack.empty()) s.destroyFrames();
}

bool RoutineRunner::ready(const RoutineWait& w, bool endOfFrame) const {
  const Time& t = Engine::current().time();
  if (endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame;
  if (w.kind == RoutineWait::Kind::EndOfFrame) return false;
  // A wait begun in frame 10 is refused until frame 11, even WaitSeconds{0}.
  if (t.frameCount <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Seconds: return t.time >= w.until;
    case RoutineWait::Kind::RealSeconds: return t.unscaledTime >= w.until;
    case RoutineWait::Kind::Until: return !w.condition || w.condition();
    default: return false;
  }
}

void RoutineRunner::resumeFrame() {
  // Size taken once: routines started during the pass have already run to their first wait and are
  // left for a later one.
  size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = states_[i];  // keep alive while driving
    if (s->finished || s->stack.empty()) continue;
    if (ready(s->stack.back().promise().wait, false)) drive(*s);
  }
  sweep();
}

void RoutineRunner::resumeEndOfFrame() {
  size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = states_[i];
    if (s->finished || s->stack.empty()) continue;
    if (ready(s->stack.back().promise().wait, true)) drive(*s);
  }
  sweep();
}

void RoutineRunner::stop(const RoutineHandle& h) {
  auto s = h.state().lock();
  if (!s || s->finished) return;
  // A coroutine may be destroyed only while suspended, so a running one is just flagged.
  if (s->running) s->stopRequested = true;
  else s->destroyFrames();
}

void RoutineRunner::stopOwnedBy(const Component* owner) {
  // By index, holding each state: destroying a frame runs its locals' destructors, which may start
  // (append) or stop routines.
  for (size_t i = 0; i < states_.size(); ++i) {
    auto s = states_[i];
    if (s->owner != owner || s->finished) continue;
    if (s->running) s->stopRequested = true;
    else s->destroyFrames();
  }
}

void RoutineRunner::sweep() {
  std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

void RoutineRunner::clear() {
  // Destructors may start routines again, so the list is emptied in rounds, at most 16.
  for (int guard = 0; guard < 16 && !states_.empty(); ++guard) {
    auto all = std::move(states_);
    states_.clear();
    for (auto& s : all) s->destroyFrames();
  }
  states_.clear();
}

}  // namespace dl
