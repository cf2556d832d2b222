/*
 * Stands in for a real painter: each draw method appends one entry to a list, in call order, and
 * renders nothing. A test hands it to drawing code, then reads calls for colours, positions and
 * sizes, or ops() for just the sequence of names. Entries accumulate until the test clears the
 * list itself.
 */
#pragma once
// A painter that records what it is asked to draw, for tests of the world renderers.
#include <string>
#include <vector>

#include "engine/render/Painter.h"

namespace dltest {

// Filled by position in the painter's methods, so the field order matters; fields left out keep
// their zero defaults.
struct DrawCall {
  std::string op;
  dl::Color color;
  dl::Vec2 at;        // centre or first point, in pixels
  float size = 0;     // radius or width
  size_t points = 0;
};

class RecordingPainter : public dl::Painter {
 public:
  // Public, so a test can choose another canvas size before drawing.
  int w = 540, h = 960;
  std::vector<DrawCall> calls;

  int width() const override { return w; }
  int height() const override { return h; }
  // There is no renderer behind this, so code that draws through SDL directly must cope with null
  // here.
  SDL_Renderer* sdl() const override { return nullptr; }
  // Only the width is kept as the size; rectangles differing in height alone record the same.
  void fillRect(const dl::RectF& r, dl::Color c) override { calls.push_back({"fillRect", c, {r.x, r.y}, r.w}); }
  void fillRoundedRect(const dl::RectF& r, float, dl::Color c) override { calls.push_back({"fillRoundedRect", c, {r.x, r.y}, r.w}); }
  void strokeRoundedRect(const dl::RectF& r, float, float, dl::Color c) override { calls.push_back({"strokeRoundedRect", c, {r.x, r.y}, r.w}); }
  void fillCircle(dl::Vec2 p, float r, dl::Color c) override { calls.push_back({"fillCircle", c, p, r}); }
  void strokeCircle(dl::Vec2 p, float r, float, dl::Color c) override { calls.push_back({"strokeCircle", c, p, r}); }
  // The unnamed arguments are dropped, so arcs that differ only in those cannot be told apart.
  void strokeArc(dl::Vec2 p, float r, float, float, float, dl::Color c) override { calls.push_back({"strokeArc", c, p, r}); }
  // An empty span has no first point to read, so it records a default position and 0 points.
  void fillPolygon(std::span<const dl::Vec2> pts, dl::Color c) override { calls.push_back({"fillPolygon", c, pts.empty() ? dl::Vec2{} : pts[0], 0, pts.size()}); }
  void polyline(std::span<const dl::Vec2> pts, float width, dl::Color c, bool) override { calls.push_back({"polyline", c, pts.empty() ? dl::Vec2{} : pts[0], width, pts.size()}); }
  void glowCircle(dl::Vec2 p, float r, float, dl::Color c) override { calls.push_back({"glowCircle", c, p, r}); }
  void glowPolyline(std::span<const dl::Vec2> pts, float width, float, dl::Color c) override { calls.push_back({"glowPolyline", c, pts.empty() ? dl::Vec2{} : pts[0], width, pts.size()}); }
  void drawTexture(SDL_Texture*, const dl::RectF*, const dl::RectF& d, dl::Color c, float) override { calls.push_back({"drawTexture", c, {d.x, d.y}, d.w}); }
  // Clipping leaves no entry, so it does not disturb the expected sequence of operations.
  void setClip(const dl::RectF*) override {}

  std::vector<std::string> ops() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.op);
    return out;
  }
};

}  // namespace dltest
