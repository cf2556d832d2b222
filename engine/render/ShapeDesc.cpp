/*
 * Turns a shape description into painter calls. drawShape() joins the parent transform with the
 * shape's own offset and angle and converts radii and widths to pixels. Evenly scaled circles and
 * arcs then go straight to painter primitives, while other shapes get local corners from
 * appendOutline(), which are mapped to the screen one by one. Glow is drawn first, then fill, then
 * outline, so later parts lie over earlier ones.
 */
#include "engine/render/ShapeDesc.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/WorldRenderer.h"

namespace dl {

DL_ENUM(ShapeKind, "Circle", "Rect", "RoundedRect", "Polygon", "Arc", "Star", "Triangle");

// The keys match those in describeShapeFields(); a new member needs an entry in both lists to be
// registered both ways.
std::vector<RecordField<ShapeDesc>> ShapeDesc::fields() {
  using F = RecordField<ShapeDesc>;
  return {F::make("shape", &ShapeDesc::shape),
          F::make("radius", &ShapeDesc::radius),
          F::make("size", &ShapeDesc::size),
          F::make("cornerRadius", &ShapeDesc::cornerRadius),
          F::make("sides", &ShapeDesc::sides),
          F::make("points", &ShapeDesc::points),
          F::make("starPoints", &ShapeDesc::starPoints),
          F::make("innerRadius", &ShapeDesc::innerRadius),
          F::make("arcFrom", &ShapeDesc::arcFrom),
          F::make("arcTo", &ShapeDesc::arcTo),
          F::make("arcWidth", &ShapeDesc::arcWidth),
          F::make("fillColor", &ShapeDesc::fillColor),
          F::make("outlineColor", &ShapeDesc::outlineColor),
          F::make("outlineWidth", &ShapeDesc::outlineWidth),
          F::make("glowSpread", &ShapeDesc::glowSpread),
          F::make("glowColor", &ShapeDesc::glowColor),
          F::make("offset", &ShapeDesc::offset),
          F::make("angle", &ShapeDesc::angle)};
}

namespace {
// Appends n evenly spaced corners without repeating the first; n = 4 from 90 gives 90, 180, 270
// and 360 degrees.
void ring(std::vector<Vec2>& out, float radius, int n, float startDeg) {
  for (int i = 0; i < n; ++i) {
    float a = (startDeg + 360.0f * i / n) * kDeg2Rad;
    out.push_back({std::cos(a) * radius, std::sin(a) * radius});
  }
}
}  // namespace

void ShapeDesc::appendOutline(std::vector<Vec2>& out, float ppu) const {
  const float hw = size.x * 0.5f, hh = size.y * 0.5f;
  switch (shape) {
    case ShapeKind::Circle:
      ring(out, radius, SdlPainter::circleSegments(radius * ppu), 0);
      break;
    case ShapeKind::Rect:
      out.insert(out.end(), {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
      break;
    case ShapeKind::RoundedRect: {
      float r = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
      if (r * ppu < 0.5f) {
        out.insert(out.end(), {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
        break;
      }
      // Steps per corner: a quarter of the full circle's count, held to 2..32. A 40-segment circle
      // gives 10 steps, hence 11 points per corner.
      int seg = std::clamp(SdlPainter::circleSegments(r * ppu) / 4, 2, 32);
      const Vec2 centres[4] = {{hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}};
      for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= seg; ++i) {
          // Corner c sweeps 90 degrees from -90 + 90c: c = 0 goes from -90 to 0, c = 1 from 0 to
          // 90. The centres must keep this order, or the outline would cross itself.
          float a = (-90.0f + 90.0f * c + 90.0f * i / seg) * kDeg2Rad;
          out.push_back(centres[c] + Vec2{std::cos(a) * r, std::sin(a) * r});
        }
      break;
    }
    case ShapeKind::Polygon:
      if (!points.empty()) out.insert(out.end(), points.begin(), points.end());
      else ring(out, radius, std::max(3, sides), 90);
      break;
    case ShapeKind::Star: {
      int n = std::max(2, starPoints);
      for (int i = 0; i < n * 2; ++i) {
        // Tips and inner corners alternate every 180/n degrees: with 5 tips, 90 is a tip, 126 an
        // inner corner, 162 the next tip.
        float a = (90.0f + 180.0f * i / n) * kDeg2Rad;
        float r = (i % 2 == 0) ? radius : radius * innerRadius;
        out.push_back({std::cos(a) * r, std::sin(a) * r});
      }
      break;
    }
    case ShapeKind::Triangle:
      out.insert(out.end(), {{0, hh}, {-hw, -hh}, {hw, -hh}});
      break;
    case ShapeKind::Arc:
      break;
  }
}

Color ShapeDesc::effectiveGlow() const {
  if (glowColor.a > 0) return glowColor;
  if (outlineWidth > 0 && outlineColor.a > 0) return outlineColor;
  return fillColor;
}

void drawShape(Painter& p, const WorldView& view, const ShapeDesc& s, const Xform& parent, Color tint) {
  static std::vector<Vec2> local, screen;  // reused: drawing is single-threaded
  Xform xf{parent.apply(s.offset), parent.rotation + s.angle, parent.scale};
  const float sx = std::fabs(xf.scale.x), sy = std::fabs(xf.scale.y);
  // Uneven scales are averaged, so a stroke has one width all round: at 100 pixels per unit and
  // scale (2, 1), a width of 0.1 becomes 15 pixels.
  const float unit = view.pixelsPerUnit * (sx + sy) * 0.5f;  // pixels per local unit, for widths
  const bool uniform = std::fabs(sx - sy) <= 1e-3f * std::max(sx, sy);
  const bool glow = s.glowSpread > 0;
  const Color fill = s.fillColor * tint, outline = s.outlineColor * tint, glowC = s.effectiveGlow() * tint;
  const float outlinePx = s.outlineWidth * unit, spreadPx = s.glowSpread * unit;
  const Vec2 c = view.toScreen(xf.position);

  // An unevenly scaled circle is an ellipse on screen, so it takes the outline route below, where
  // each point is scaled separately.
  if (s.shape == ShapeKind::Circle && uniform) {
    float r = s.radius * unit;
    if (glow) p.glowCircle(c, r, spreadPx, glowC);
    if (fill.a > 0) p.fillCircle(c, r, fill);
    if (outlinePx > 0) p.strokeCircle(c, r, outlinePx, outline);
    return;
  }
  if (s.shape == ShapeKind::Arc) {
    float r = s.radius * unit, w = s.arcWidth * unit;
    // A mirrored placement turns the other way round.
    bool mirrored = (xf.scale.x < 0) != (xf.scale.y < 0);
    float from = s.arcFrom, to = s.arcTo;
    if (mirrored) { from = 180 - from; to = 180 - to; }
    from += xf.rotation;
    to += xf.rotation;
    if (glow) {
      screen.clear();
      // The full circle's segments, shared out by sweep: 90 degrees of a 64-segment circle gets
      // 16, and a tiny arc still gets 2.
      int n = std::max(2, static_cast<int>(std::ceil(SdlPainter::circleSegments(r) * std::fabs(to - from) / 360.0f)));
      SdlPainter::appendArc(screen, c, r, from, to, n);
      p.glowPolyline(screen, w, spreadPx, glowC);
    }
    p.strokeArc(c, r, from, to, w, fill);
    return;
  }
  local.clear();
  s.appendOutline(local, unit);
  if (local.size() < 2) return;
  screen.clear();
  for (Vec2 l : local) screen.push_back(view.toScreen(xf.apply(l)));
  if (glow) {
    // glowPolyline() recognises a closed outline only by its last point equalling the first. The
    // extra point is removed again because fillPolygon() and polyline(), which is told to close,
    // take the bare corners.
    screen.push_back(screen.front());  // closed
    p.glowPolyline(screen, outlinePx, spreadPx, glowC);
    screen.pop_back();
  }
  if (fill.a > 0) p.fillPolygon(screen, fill);
  if (outlinePx > 0) p.polyline(screen, outlinePx, outline, true);
}

}  // namespace dl
