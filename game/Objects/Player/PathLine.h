#pragma once
// The polyline state a path display hands to the renderer: a point buffer, how many of its points are
// drawn, and whether the line shows. Kept here too, so the display works (and is testable) with or
// without a renderer on the entity.
#include <span>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace dl {

class Entity;

class PathLine {
 public:
  // Looks up the entity's polyline renderer (none is fine: nothing is drawn).
  void bind(Entity& e);
  void setVisible(bool on);
  // Replaces the points (z is set to 0: the line lies in the play plane) and draws them all.
  void setPoints(std::span<const Vec3> points);
  // Draws only the first `count` points of the buffer (clamped to it); the others stay stored.
  void setCount(int count);

  bool visible() const { return visible_; }
  int count() const { return count_; }
  std::span<const Vec3> drawn() const { return {buffer_.data(), size_t(count_)}; }

 private:
  void push();
  std::vector<Vec3> buffer_;
  int count_ = 0;
  bool visible_ = false;
  Handle<Entity> entity_;
};

}  // namespace dl
