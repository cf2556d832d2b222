#pragma once
// Immediate drawing onto the current target, in pixels (origin top-left, y down). The render module
// implements it on SDL_Renderer; the world renderers, the UI canvas and the debug overlay draw through
// it in passes ordered by `order` (world 0, UI 1000, overlays 2000).
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Systems.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace dl {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
};

class Painter {
 public:
  virtual ~Painter() = default;
  virtual int width() const = 0;   // target size in pixels
  virtual int height() const = 0;
  virtual SDL_Renderer* sdl() const = 0;  // nullptr when drawing is off (headless without a target)

  virtual void fillRect(const RectF& r, Color c) = 0;
  virtual void fillRoundedRect(const RectF& r, float radius, Color c) = 0;
  virtual void strokeRoundedRect(const RectF& r, float radius, float width, Color c) = 0;
  virtual void fillCircle(Vec2 centre, float radius, Color c) = 0;
  virtual void strokeCircle(Vec2 centre, float radius, float width, Color c) = 0;
  // Angles in degrees, counter-clockwise on screen from +x.
  virtual void strokeArc(Vec2 centre, float radius, float fromDeg, float toDeg, float width, Color c) = 0;
  virtual void fillPolygon(std::span<const Vec2> points, Color c) = 0;  // convex or star-shaped about its centroid
  virtual void polyline(std::span<const Vec2> points, float width, Color c, bool closed = false) = 0;
  // A soft halo: layered translucent strokes/discs around a shape, for the neon look.
  virtual void glowCircle(Vec2 centre, float radius, float spread, Color c) = 0;
  virtual void glowPolyline(std::span<const Vec2> points, float width, float spread, Color c) = 0;
  // angleDeg turns the picture about the centre of dst, counter-clockwise on screen like the arcs.
  virtual void drawTexture(SDL_Texture* tex, const RectF* src, const RectF& dst, Color tint, float angleDeg = 0) = 0;
  virtual void setClip(const RectF* clip) = 0;  // nullptr clears

  // Additions with defaults, so test doubles need not implement them.
  // Mirrored pictures (sprites facing the other way).
  virtual void drawTextureFlipped(SDL_Texture* tex, const RectF* src, const RectF& dst, Color tint, float angleDeg,
                                  bool flipX, bool flipY) {
    drawTexture(tex, src, dst, tint, angleDeg);
  }
  // Sends whatever the painter has batched to the target (before drawing on sdl() directly).
  virtual void flush() {}
};

// Draw passes, called every rendered frame in ascending order.
class RenderPasses {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::RenderPasses;
  using Pass = std::function<void(Painter&)>;
  int add(int order, Pass pass);  // returns an id for remove()
  void remove(int id);
  void run(Painter& p);
 private:
  struct Entry { int order; int id; Pass pass; };
  std::vector<Entry> passes_;
  std::vector<Entry> running_;  // snapshot of one run, kept to reuse its storage
  int depth_ = 0;
  int nextId_ = 0;
};

}  // namespace dl
