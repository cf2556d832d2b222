#pragma once
// The painter on an SDL_Renderer. Shapes become coloured triangles (SDL_RenderGeometry), batched until
// the blend mode changes or something else must draw in between. Every edge gets a one-pixel alpha
// feather, which reads as anti-aliasing on any renderer, the software one included; glows are soft
// additive bands whose alpha falls off away from the shape.
#include <SDL.h>

#include <vector>

#include "engine/render/Painter.h"

namespace dl {

class SdlPainter : public Painter {
 public:
  SdlPainter() = default;
  explicit SdlPainter(SDL_Renderer* r, int w = 0, int h = 0) { begin(r, w, h); }

  // Starts drawing onto `r` (w x h pixels; 0 asks the renderer). Clears nothing.
  void begin(SDL_Renderer* r, int w = 0, int h = 0);
  // Flushes the batch and forgets the renderer.
  void end();

  int width() const override { return w_; }
  int height() const override { return h_; }
  SDL_Renderer* sdl() const override;

  void fillRect(const RectF& r, Color c) override;
  void fillRoundedRect(const RectF& r, float radius, Color c) override;
  void strokeRoundedRect(const RectF& r, float radius, float width, Color c) override;
  void fillCircle(Vec2 centre, float radius, Color c) override;
  void strokeCircle(Vec2 centre, float radius, float width, Color c) override;
  void strokeArc(Vec2 centre, float radius, float fromDeg, float toDeg, float width, Color c) override;
  void fillPolygon(std::span<const Vec2> points, Color c) override;
  void polyline(std::span<const Vec2> points, float width, Color c, bool closed = false) override;
  void glowCircle(Vec2 centre, float radius, float spread, Color c) override;
  // A polyline whose last point equals its first is treated as a closed outline.
  void glowPolyline(std::span<const Vec2> points, float width, float spread, Color c) override;
  void drawTexture(SDL_Texture* tex, const RectF* src, const RectF& dst, Color tint, float angleDeg = 0) override;
  void drawTextureFlipped(SDL_Texture* tex, const RectF* src, const RectF& dst, Color tint, float angleDeg,
                          bool flipX, bool flipY) override;
  void setClip(const RectF* clip) override;
  void flush() override;

  // Counters for benchmarks and tests.
  size_t trianglesSubmitted() const { return triangles_; }
  size_t batchesSubmitted() const { return batches_; }

  // Points of shapes the painter draws, in pixels; exposed so world renderers share the same tessellation.
  static int circleSegments(float radiusPx);
  static void appendArc(std::vector<Vec2>& out, Vec2 centre, float radius, float fromDeg, float toDeg, int segments);
  static void appendRoundedRect(std::vector<Vec2>& out, const RectF& r, float radius);

 private:
  // One band across a stroke or along an outline: an offset from the centre line and an alpha factor.
  struct Band {
    float offset;
    float alpha;
  };
  // Offset directions, scaled so an offset d lies d away from the neighbouring edges: one for positive
  // offsets and one for negative ones (they differ on the two sides of a rounded join).
  struct Row {
    Vec2 p;
    Vec2 pos, neg;
  };

  void use(SDL_BlendMode mode);
  int vertex(Vec2 p, Color c, float alphaFactor);
  enum class Join { Miter, Round };  // what sharp corners get (gentle ones are always mitred)
  void buildRows(std::span<const Vec2> pts, bool closed, Join sharp);
  void emitBands(const Band* bands, int count, Color c, bool closed);
  void fillConvexish(std::span<const Vec2> pts, Color c);
  void stroke(std::span<const Vec2> pts, float width, Color c, bool closed);
  void glow(std::span<const Vec2> pts, float width, float spread, Color c, bool closed);

  SDL_Renderer* r_ = nullptr;
  int w_ = 0, h_ = 0;
  SDL_BlendMode mode_ = SDL_BLENDMODE_BLEND;
  mutable std::vector<SDL_Vertex> verts_;
  mutable std::vector<int> idx_;
  std::vector<Row> rows_;
  std::vector<Vec2> pts_;      // the points of the current outline, repeated points dropped
  std::vector<Vec2> scratch_;  // circles, arcs, rounded rectangles before they are outlined
  size_t triangles_ = 0;
  mutable size_t batches_ = 0;
};

// Colour channel to a byte, clamped.
inline Uint8 toByte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

}  // namespace dl
