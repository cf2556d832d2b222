#pragma once
// A polyline through given points (the planned dashes): width in world units, the tint as its colour,
// an optional halo. Points are in world space, or in the entity's local space when useWorldSpace is off.
// setPositions reuses the point storage, so updating a line every frame allocates nothing once the
// line has been as long before.
#include <span>
#include <vector>

#include "engine/render/WorldRenderer.h"

namespace dl {

class LineRenderer : public WorldRenderer {
 public:
  std::vector<Vec2> points;
  bool useWorldSpace = true;
  bool loop = false;            // joins the last point to the first
  float width = 0.08f;          // world units
  float glowSpread = 0;         // world units; 0: no halo
  Color glowColor{1, 1, 1, 0};  // alpha 0: the line's colour

  void setPositions(std::span<const Vec2> pts) { points.assign(pts.begin(), pts.end()); }
  void setPositions(std::span<const Vec3> pts);
  int positionCount() const { return static_cast<int>(points.size()); }
  void setPositionCount(int n) { points.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  void setPosition(int i, Vec2 p) { if (i >= 0 && i < positionCount()) points[i] = p; }
  Vec2 position(int i) const { return i >= 0 && i < positionCount() ? points[i] : Vec2{}; }

  // Bindable.
  void SetWidth(float w) { width = w; }
  void SetPositionCount(int n) { setPositionCount(n); }

  void draw(Painter& p, const WorldView& view) override;

 private:
  std::vector<Vec2> screen_;
};

}  // namespace dl
