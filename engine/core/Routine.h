#pragma once
// Stepped routines as C++20 coroutines. A routine is owned by a component (or by the engine) and is
// resumed by the frame loop; it stops when its owner is disabled or destroyed, destroying its locals.
//
//   Routine Loader::load() {
//     co_await NextFrame{};            // one frame
//     co_await WaitSeconds{0.3f};      // scaled time
//     co_await WaitRealSeconds{1};     // unscaled time
//     co_await WaitUntil{[&] { return ready; }};   // capture only pointers/references/values
//     co_await EndOfFrame{};           // after rendering, before deferred destruction
//     co_await other.load();           // runs another routine to its end, nested
//   }
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace dl {

class Component;

struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Child } kind = Kind::None;
  int64_t frame = 0;    // frame in which the wait began; every wait but EndOfFrame lasts at least one frame
  double until = 0;
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { if (h_) h_.destroy(); h_ = o.h_; o.h_ = nullptr; }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { if (h_) h_.destroy(); }
  Handle release() { auto h = h_; h_ = nullptr; return h; }
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine inside another runs it nested, to its end.
  bool await_ready() const noexcept { return !h_; }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = RoutineWait{};
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    parent.promise().child = release();
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

namespace detail {
void setWait(Routine::Handle h, RoutineWait::Kind kind, double seconds, std::function<bool()> cond);
}

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::setWait(h, RoutineWait::Kind::NextFrame, 0, {}); }
  void await_resume() const noexcept {}
};
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::setWait(h, RoutineWait::Kind::Seconds, seconds, {}); }
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::setWait(h, RoutineWait::Kind::RealSeconds, seconds, {}); }
  void await_resume() const noexcept {}
};
// The condition is kept by the routine once it waits. It must capture only pointers, references and
// plain values (capture `this` or `&local`): GCC 12 destroys non-trivial temporaries of a co_await
// expression twice, so a capture with a destructor (a shared_ptr, a handle, a string) would be freed
// twice. The check below turns that mistake into a compile error.
template <typename F>
struct WaitUntil {
  static_assert(std::is_trivially_destructible_v<F>,
                "WaitUntil: capture only pointers, references and plain values (see Routine.h)");
  F condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::setWait(h, RoutineWait::Kind::Until, 0, std::function<bool()>(condition));
  }
  void await_resume() const noexcept {}
};
template <typename F> WaitUntil(F) -> WaitUntil<F>;
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::setWait(h, RoutineWait::Kind::EndOfFrame, 0, {}); }
  void await_resume() const noexcept {}
};

struct RoutineState {
  Component* owner = nullptr;
  std::vector<Routine::Handle> stack;  // innermost last
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
  bool destroying = false;
  ~RoutineState();
  void destroyFrames();
};

// Weak reference to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
  bool isRunning() const { auto s = s_.lock(); return s && !s->finished; }
  bool done() const { return !isRunning(); }
  const std::weak_ptr<RoutineState>& state() const { return s_; }
 private:
  std::weak_ptr<RoutineState> s_;
};

// Owned by the engine: resumes routines at the two points of the frame.
class RoutineRunner {
 public:
  RoutineHandle start(Routine r, Component* owner);
  void stop(const RoutineHandle& h);
  void stopOwnedBy(const Component* owner);
  void resumeFrame();       // after the frame updates
  void resumeEndOfFrame();  // after rendering
  size_t count() const { return states_.size(); }
  void clear();

 private:
  void drive(RoutineState& s);
  bool ready(const RoutineWait& w, bool endOfFrame) const;
  void sweep();
  std::vector<std::shared_ptr<RoutineState>> states_;
};

}  // namespace dl
