#pragma once
// Answers of a local service stand-in, delivered as a real service's would be: on the main thread, on a
// later frame (never inside the call that asked), after a delay of real time. The owner calls update()
// once a frame with the frame's real time step.
#include <functional>
#include <utility>
#include <vector>

namespace dl {

class ServiceAnswers {
 public:
  // `fn` runs at the first update() after `delaySeconds` of real time, and never in the update() of the
  // frame it was posted in (a delay of 0 answers on the next frame).
  void post(double delaySeconds, std::function<void()> fn) {
    pending_.push_back({now_ + (delaySeconds > 0 ? delaySeconds : 0), generation_, std::move(fn)});
  }
  void update(double realSeconds) {
    now_ += realSeconds > 0 ? realSeconds : 0;
    const unsigned gen = generation_++;
    // Answers may post new ones: run a snapshot of those due, then keep the rest.
    std::vector<Item> due;
    std::vector<Item> keep;
    for (auto& it : pending_) (it.at <= now_ && it.posted <= gen ? due : keep).push_back(std::move(it));
    pending_ = std::move(keep);
    for (auto& it : due) it.fn();
  }
  size_t size() const { return pending_.size(); }
  void clear() { pending_.clear(); }

 private:
  struct Item {
    double at;
    unsigned posted;
    std::function<void()> fn;
  };
  std::vector<Item> pending_;
  double now_ = 0;
  unsigned generation_ = 0;
};

}  // namespace dl
