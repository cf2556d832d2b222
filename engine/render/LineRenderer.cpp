/*
 * Converts the points to pixels in a reused buffer, then draws an optional halo and the line over
 * it. Width and halo spread are scaled from world units with the same factor.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

DL_REGISTER_TYPE(LineRenderer, WorldRenderer) {
  t.field("points", &LineRenderer::points);
  t.field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.field("loop", &LineRenderer::loop);
  t.field("width", &LineRenderer::width);
  t.field("glowSpread", &LineRenderer::glowSpread);
  t.field("glowColor", &LineRenderer::glowColor);
  t.method("SetWidth", &LineRenderer::SetWidth);
  t.method("SetPositionCount", &LineRenderer::SetPositionCount);
}

void LineRenderer::setPositions(std::span<const Vec3> pts) {
  points.resize(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) points[i] = pts[i].xy();
}

void LineRenderer::draw(Painter& p, const WorldView& view) {
  // A fully transparent tint hides the halo too, whatever glowColor says.
  if (points.size() < 2 || tint.a <= 0) return;
  screen_.clear();
  float unit = view.pixelsPerUnit;
  if (useWorldSpace) {
    for (Vec2 w : points) screen_.push_back(view.toScreen(w));
  } else {
    Xform xf = Xform::of(entity());
    for (Vec2 l : points) screen_.push_back(view.toScreen(xf.apply(l)));
    unit *= (std::fabs(xf.scale.x) + std::fabs(xf.scale.y)) * 0.5f;
  }
  const float w = width * unit;
  if (glowSpread > 0) {
    Color g = glowColor.a > 0 ? Color{glowColor.r, glowColor.g, glowColor.b, glowColor.a * tint.a} : tint;
    // glowPolyline has no closed flag, so the first point is repeated to close the halo. It is
    // removed again because polyline closes the line itself.
    if (loop) screen_.push_back(screen_.front());
    p.glowPolyline(screen_, w, glowSpread * unit, g);
    if (loop) screen_.pop_back();
  }
  p.polyline(screen_, w, tint, loop);
}

}  // namespace dl
