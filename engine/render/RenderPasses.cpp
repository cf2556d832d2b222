#include <algorithm>

#include "engine/render/Painter.h"

namespace dl {

int RenderPasses::add(int order, Pass pass) {
  int id = ++nextId_;
  passes_.push_back({order, id, std::move(pass)});
  std::stable_sort(passes_.begin(), passes_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  return id;
}

void RenderPasses::remove(int id) {
  std::erase_if(passes_, [id](const Entry& e) { return e.id == id; });
}

// Runs on a snapshot, so a pass may add or remove passes; the snapshot's storage is reused between
// frames. A nested run (a pass drawing the whole frame again) takes a copy of its own.
void RenderPasses::run(Painter& p) {
  if (depth_ > 0) {
    auto copy = passes_;
    for (auto& e : copy) e.pass(p);
    return;
  }
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } guard{++depth_};
  running_.assign(passes_.begin(), passes_.end());
  for (auto& e : running_) e.pass(p);
  running_.clear();
}

}  // namespace dl
