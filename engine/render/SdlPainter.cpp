#include "engine/render/SdlPainter.h"

#include <algorithm>
#include <cmath>

namespace dl {

namespace {
constexpr float kFeather = 0.5f;       // half the width of the alpha ramp along every edge, in pixels
constexpr float kMiterLimit = 2.5f;    // outlines: longest miter, in offsets
constexpr float kRoundAbove = 1.6f;    // round joins: corners whose miter would be longer than this
constexpr size_t kMaxBatchVerts = 1 << 16;

Vec2 perp(Vec2 d) { return {-d.y, d.x}; }

float signedArea(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Vec2::cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}
}  // namespace

void SdlPainter::begin(SDL_Renderer* r, int w, int h) {
  r_ = r;
  if (r_ && (w <= 0 || h <= 0)) SDL_GetRendererOutputSize(r_, &w, &h);
  w_ = w;
  h_ = h;
  mode_ = SDL_BLENDMODE_BLEND;
  verts_.clear();
  idx_.clear();
}

void SdlPainter::end() {
  flush();
  r_ = nullptr;
}

SDL_Renderer* SdlPainter::sdl() const {
  // Whoever draws directly must come after what is batched.
  const_cast<SdlPainter*>(this)->flush();
  return r_;
}

void SdlPainter::flush() {
  if (!r_ || idx_.empty()) {
    verts_.clear();
    idx_.clear();
    return;
  }
  SDL_SetRenderDrawBlendMode(r_, mode_);
  SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                     static_cast<int>(idx_.size()));
  triangles_ += idx_.size() / 3;
  ++batches_;
  verts_.clear();
  idx_.clear();
}

void SdlPainter::use(SDL_BlendMode mode) {
  if (mode != mode_ || verts_.size() > kMaxBatchVerts) flush();
  mode_ = mode;
}

int SdlPainter::vertex(Vec2 p, Color c, float alphaFactor) {
  SDL_Vertex v;
  v.position = {p.x, p.y};
  v.color = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * alphaFactor)};
  v.tex_coord = {0, 0};
  verts_.push_back(v);
  return static_cast<int>(verts_.size()) - 1;
}

// ---------------------------------------------------------------- tessellation

int SdlPainter::circleSegments(float radiusPx) {
  int n = static_cast<int>(std::ceil(2 * kPi * std::max(radiusPx, 0.0f) / 5.0f));
  return std::clamp(n, 12, 128);
}

void SdlPainter::appendArc(std::vector<Vec2>& out, Vec2 centre, float radius, float fromDeg, float toDeg,
                           int segments) {
  segments = std::max(segments, 1);
  for (int i = 0; i <= segments; ++i) {
    float a = lerpf(fromDeg, toDeg, static_cast<float>(i) / segments) * kDeg2Rad;
    out.push_back({centre.x + std::cos(a) * radius, centre.y - std::sin(a) * radius});
  }
}

void SdlPainter::appendRoundedRect(std::vector<Vec2>& out, const RectF& r, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
  if (radius < 0.5f) {
    out.push_back({r.x, r.y});
    out.push_back({r.x + r.w, r.y});
    out.push_back({r.x + r.w, r.y + r.h});
    out.push_back({r.x, r.y + r.h});
    return;
  }
  int seg = std::max(2, circleSegments(radius) / 4);
  // Corners clockwise on screen from the top left; arc angles are counter-clockwise, so walk them down.
  appendArc(out, {r.x + radius, r.y + radius}, radius, 180, 90, seg);
  appendArc(out, {r.x + r.w - radius, r.y + radius}, radius, 90, 0, seg);
  appendArc(out, {r.x + r.w - radius, r.y + r.h - radius}, radius, 0, -90, seg);
  appendArc(out, {r.x + radius, r.y + r.h - radius}, radius, -90, -180, seg);
}

void SdlPainter::buildRows(std::span<const Vec2> in, bool closed, Join sharp) {
  rows_.clear();
  // Drop repeated points: they have no direction.
  pts_.clear();
  for (Vec2 p : in)
    if (pts_.empty() || (p - pts_.back()).sqrLength() > 1e-6f) pts_.push_back(p);
  if (closed && pts_.size() > 1 && (pts_.front() - pts_.back()).sqrLength() <= 1e-6f) pts_.pop_back();
  const size_t n = pts_.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    Vec2 p = pts_[i];
    Vec2 d0, d1, n0, n1;
    if (hasPrev) { d0 = (p - pts_[(i + n - 1) % n]).normalized(); n0 = perp(d0); }
    if (hasNext) { d1 = (pts_[(i + 1) % n] - p).normalized(); n1 = perp(d1); }
    if (!hasPrev) { rows_.push_back({p, n1, n1}); continue; }
    if (!hasNext) { rows_.push_back({p, n0, n0}); continue; }
    Vec2 m = (n0 + n1).normalized();
    float d = Vec2::dot(m, n0);
    if (d <= 1e-4f) m = n0;  // turning straight back
    float scale = d > 1e-4f ? 1.0f / d : kMiterLimit;
    Vec2 miter = m * std::min(scale, kMiterLimit);
    if (sharp == Join::Round && scale > kRoundAbove) {
      // The outer side of the turn sweeps round from one edge's normal to the next; the inner side
      // keeps one (shortened) miter point, so no band folds over itself.
      float turn = std::atan2(Vec2::cross(n0, n1), Vec2::dot(n0, n1)) * kRad2Deg;
      bool outerIsPositive = Vec2::cross(d0, d1) < 0;
      int steps = std::clamp(static_cast<int>(std::fabs(turn) / 20.0f), 2, 8);
      for (int k = 0; k <= steps; ++k) {
        Vec2 r = n0.rotated(turn * k / steps);
        rows_.push_back(outerIsPositive ? Row{p, r, miter} : Row{p, miter, r});
      }
    } else {
      rows_.push_back({p, miter, miter});
    }
  }
}

void SdlPainter::emitBands(const Band* bands, int count, Color c, bool closed) {
  const int rows = static_cast<int>(rows_.size());
  if (rows < 2 || count < 2) return;
  const int base = static_cast<int>(verts_.size());
  for (const Row& r : rows_)
    for (int k = 0; k < count; ++k)
      vertex(r.p + (bands[k].offset >= 0 ? r.pos : r.neg) * bands[k].offset, c, bands[k].alpha);
  const int spans = closed ? rows : rows - 1;
  for (int i = 0; i < spans; ++i) {
    int a = base + i * count, b = base + ((i + 1) % rows) * count;
    for (int k = 0; k + 1 < count; ++k) {
      // Both triangles of a cell share its a+k / b+k+1 diagonal. The other split (a+k+1 / b+k) makes
      // SDL's software renderer, which merges triangle pairs into rectangles, drop one triangle of a
      // straight band and draw its neighbour twice (a dark sliver along a glowing line).
      idx_.insert(idx_.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
    }
  }
}

void SdlPainter::fillConvexish(std::span<const Vec2> pts, Color c) {
  if (!r_ || pts.size() < 3 || c.a <= 0) return;
  use(SDL_BLENDMODE_BLEND);
  buildRows(pts, true, Join::Miter);
  if (rows_.size() < 3) return;
  // Outward is the side opposite the winding; on a y-down screen a positive area winds clockwise.
  float s = signedArea(pts_) > 0 ? -1.0f : 1.0f;
  const Band bands[] = {{-kFeather * s, 1}, {kFeather * s, 0}};
  Vec2 centre;
  for (const Row& r : rows_) centre += r.p;
  centre = centre / static_cast<float>(rows_.size());
  const int ring = static_cast<int>(verts_.size());
  emitBands(bands, 2, c, true);
  const int mid = vertex(centre, c, 1);
  const int rows = static_cast<int>(rows_.size());
  for (int i = 0; i < rows; ++i) idx_.insert(idx_.end(), {mid, ring + i * 2, ring + ((i + 1) % rows) * 2});
}

void SdlPainter::stroke(std::span<const Vec2> pts, float width, Color c, bool closed) {
  if (!r_ || pts.size() < 2 || c.a <= 0 || width <= 0) return;
  use(SDL_BLENDMODE_BLEND);
  // Outlines of shapes keep their corners (miters, shortened at spikes); open lines get round joins.
  buildRows(pts, closed, closed ? Join::Miter : Join::Round);
  float h = width * 0.5f;
  if (h >= kFeather) {
    const Band bands[] = {{-h - kFeather, 0}, {-h + kFeather, 1}, {h - kFeather, 1}, {h + kFeather, 0}};
    emitBands(bands, 4, c, closed);
  } else {
    // Hairlines: one pixel wide, fainter the thinner they are.
    const Band bands[] = {{-h - kFeather, 0}, {0, std::min(1.0f, width)}, {h + kFeather, 0}};
    emitBands(bands, 3, c, closed);
  }
}

void SdlPainter::glow(std::span<const Vec2> pts, float width, float spread, Color c, bool closed) {
  if (!r_ || pts.size() < 2 || c.a <= 0 || spread <= 0) return;
  use(SDL_BLENDMODE_ADD);
  float h = std::max(width, 0.0f) * 0.5f, s = spread;
  if (!closed) {
    buildRows(pts, false, Join::Round);
    // A falloff close to a gaussian, in three steps, on both sides.
    const Band bands[] = {{-h - s, 0},           {-h - 0.5f * s, 0.18f}, {-h - 0.15f * s, 0.45f},
                          {h + 0.15f * s, 0.45f}, {h + 0.5f * s, 0.18f},  {h + s, 0}};
    emitBands(bands, 6, c, false);
    return;
  }
  // Around a closed outline the halo spreads outwards, with rounded corners, and only a little inwards:
  // no further than part of the way to the middle, so small shapes do not fill up with it.
  buildRows(pts, true, Join::Round);
  if (rows_.size() < 3) return;
  float sign = signedArea(pts_) > 0 ? -1.0f : 1.0f;
  Vec2 centre;
  for (Vec2 p : pts_) centre += p;
  centre = centre / static_cast<float>(pts_.size());
  float reach = 1e9f;
  for (size_t i = 0, n = pts_.size(); i < n; ++i) {  // the nearest edge from the middle
    Vec2 a = pts_[i], b = pts_[(i + 1) % n];
    float len = Vec2::distance(a, b);
    if (len > 1e-4f) reach = std::min(reach, std::fabs(Vec2::cross(b - a, centre - a)) / len);
  }
  float inner = std::min(h + 0.35f * s, reach * 0.5f);
  const Band bands[] = {{-inner * sign, 0},          {-h * sign, 0.4f},          {(h + 0.15f * s) * sign, 0.45f},
                        {(h + 0.5f * s) * sign, 0.18f}, {(h + s) * sign, 0}};
  emitBands(bands, 5, c, true);
}

// ---------------------------------------------------------------- the painter

void SdlPainter::fillRect(const RectF& r, Color c) {
  const Vec2 p[] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  fillConvexish(p, c);
}

void SdlPainter::fillRoundedRect(const RectF& r, float radius, Color c) {
  std::vector<Vec2>& pts = scratch_;
  pts.clear();
  appendRoundedRect(pts, r, radius);
  fillConvexish(pts, c);
}

void SdlPainter::strokeRoundedRect(const RectF& r, float radius, float width, Color c) {
  std::vector<Vec2>& pts = scratch_;
  pts.clear();
  appendRoundedRect(pts, r, radius);
  stroke(pts, width, c, true);
}

void SdlPainter::fillCircle(Vec2 centre, float radius, Color c) {
  if (radius <= 0) return;
  std::vector<Vec2>& pts = scratch_;
  pts.clear();
  int n = circleSegments(radius);
  appendArc(pts, centre, radius, 0, 360.0f * (n - 1) / n, n - 1);
  fillConvexish(pts, c);
}

void SdlPainter::strokeCircle(Vec2 centre, float radius, float width, Color c) {
  if (radius <= 0) return;
  std::vector<Vec2>& pts = scratch_;
  pts.clear();
  int n = circleSegments(radius);
  appendArc(pts, centre, radius, 0, 360.0f * (n - 1) / n, n - 1);
  stroke(pts, width, c, true);
}

void SdlPainter::strokeArc(Vec2 centre, float radius, float fromDeg, float toDeg, float width, Color c) {
  if (radius <= 0) return;
  std::vector<Vec2>& pts = scratch_;
  pts.clear();
  float sweep = std::fabs(toDeg - fromDeg);
  if (sweep >= 360) {
    strokeCircle(centre, radius, width, c);
    return;
  }
  int n = std::max(2, static_cast<int>(std::ceil(circleSegments(radius) * sweep / 360.0f)));
  appendArc(pts, centre, radius, fromDeg, toDeg, n);
  stroke(pts, width, c, false);
}

void SdlPainter::fillPolygon(std::span<const Vec2> points, Color c) { fillConvexish(points, c); }

void SdlPainter::polyline(std::span<const Vec2> points, float width, Color c, bool closed) {
  stroke(points, width, c, closed);
}

void SdlPainter::glowCircle(Vec2 centre, float radius, float spread, Color c) {
  if (!r_ || c.a <= 0 || spread <= 0 || radius < 0) return;
  std::vector<Vec2>& pts = scratch_;
  pts.clear();
  int n = circleSegments(radius + spread * 0.5f);
  appendArc(pts, centre, radius, 0, 360.0f * (n - 1) / n, n - 1);
  use(SDL_BLENDMODE_ADD);
  buildRows(pts, true, Join::Miter);
  float s = signedArea(pts_) > 0 ? -1.0f : 1.0f;
  float inner = std::min(radius * 0.9f, spread * 0.6f);
  const Band bands[] = {{-inner * s, 0}, {0, 0.5f}, {0.3f * spread * s, 0.2f}, {spread * s, 0}};
  emitBands(bands, 4, c, true);
}

void SdlPainter::glowPolyline(std::span<const Vec2> points, float width, float spread, Color c) {
  bool closed = points.size() > 2 && (points.front() - points.back()).sqrLength() <= 1e-6f;
  glow(points, width, spread, c, closed);
}

void SdlPainter::drawTexture(SDL_Texture* tex, const RectF* src, const RectF& dst, Color tint, float angleDeg) {
  drawTextureFlipped(tex, src, dst, tint, angleDeg, false, false);
}

void SdlPainter::drawTextureFlipped(SDL_Texture* tex, const RectF* src, const RectF& dst, Color tint,
                                    float angleDeg, bool flipX, bool flipY) {
  if (!r_ || !tex || tint.a <= 0) return;
  flush();
  SDL_SetTextureColorMod(tex, toByte(tint.r), toByte(tint.g), toByte(tint.b));
  SDL_SetTextureAlphaMod(tex, toByte(tint.a));
  SDL_Rect s;
  if (src) s = {static_cast<int>(src->x), static_cast<int>(src->y), static_cast<int>(src->w), static_cast<int>(src->h)};
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise; the painter's angles are counter-clockwise on screen.
  SDL_RenderCopyExF(r_, tex, src ? &s : nullptr, &d, -angleDeg, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlPainter::setClip(const RectF* clip) {
  if (!r_) return;
  flush();
  if (!clip) {
    SDL_RenderSetClipRect(r_, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  int x1 = static_cast<int>(std::ceil(clip->x + clip->w)), y1 = static_cast<int>(std::ceil(clip->y + clip->h));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(r_, &r);
}

}  // namespace dl
