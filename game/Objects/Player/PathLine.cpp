/*
 * Stores a path's points, drawn count and visibility, and copies all of it to the entity's
 * LineRenderer after each change. Changes made before bind are kept, since bind pushes the stored
 * state.
 */
#include "game/Objects/Player/PathLine.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/render/LineRenderer.h"

namespace dl {

void PathLine::bind(Entity& e) {
  entity_.reset(&e);
  push();
}

void PathLine::setVisible(bool on) {
  visible_ = on;
  push();
}

void PathLine::setPoints(std::span<const Vec3> points) {
  buffer_.assign(points.begin(), points.end());
  for (auto& p : buffer_) p.z = 0;
  count_ = int(buffer_.size());
  push();
}

void PathLine::setCount(int count) {
  count_ = std::clamp(count, 0, int(buffer_.size()));
  push();
}

void PathLine::push() {
  Entity* e = entity_.get();
  LineRenderer* r = e ? e->getComponent<LineRenderer>() : nullptr;
  // The stored state stays valid without a renderer.
  if (!r) return;
  r->useWorldSpace = true;
  r->setPositions(drawn());
  if (r->enabled() != visible_) r->setEnabled(visible_);
}

}  // namespace dl
