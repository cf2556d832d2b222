#include <algorithm>

#include "engine/render/Painter.h"

namespace dl {

RenderPasses& RenderPasses::instance() {
  static RenderPasses p;
  return p;
}

int RenderPasses::add(int order, Pass pass) {
  int id = ++nextId_;
  passes_.push_back({order, id, std::move(pass)});
  std::stable_sort(passes_.begin(), passes_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  return id;
}

void RenderPasses::remove(int id) {
  std::erase_if(passes_, [id](const Entry& e) { return e.id == id; });
}

void RenderPasses::run(Painter& p) {
  auto snapshot = passes_;
  for (auto& e : snapshot) e.pass(p);
}

}  // namespace dl
