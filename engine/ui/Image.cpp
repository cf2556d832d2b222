/*
 * Draws a UI image as a plain shape, a sprite or a texture, with optional glow, outline and
 * partial fill. drawUi combines the colour with the state tint and the inherited alpha, then picks
 * a path: a partial radial fill goes to drawRadial, a rotated frame to drawRotated, and the rest
 * is drawn as an upright screen rectangle. The first two convert points from canvas units through
 * the context, while the upright path works in pixels, with k scaling radii and widths. On that
 * path the order is glow, clip, shape, outline.
 */
#include "engine/ui/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "engine/render/WorldRenderer.h"

namespace dl {

// Sprites draw in world units; a view of one pixel per unit centred on the rectangle puts them there.
void Image::drawSprite(Painter& p, const RectF& r, float angleDeg, Color c) {
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  // A texture takes precedence over the sprite. Its angle is negated, while the sprite path passes
  // the angle unchanged in the transform.
  if (texture_) {
    p.drawTexture(texture_, nullptr, r, c, -angleDeg);
    return;
  }
  if (!sprite) { p.fillRect(r, c); return; }
  WorldView view;
  view.centre = {0, 0};
  view.pixelsPerUnit = 1;
  // Half the view equals the rectangle's centre, so the world origin falls on it: a 40 x 20
  // rectangle at (100, 50) gives 120 and 60.
  view.halfWidthPx = centre.x;
  view.halfHeightPx = centre.y;
  Xform xf;
  xf.rotation = angleDeg;
  Vec2 size{r.w, r.h};
  if (preserveAspect && p.sdl()) {
    if (SDL_Texture* tex = sprite->texture(p.sdl())) {
      int tw = 0, th = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
      if (tw > 0 && th > 0) {
        // The smaller ratio fits the whole texture inside: 200 x 100 in a 100 x 100 rectangle
        // gives 0.5, so it is drawn at 100 x 50.
        float s = std::min(r.w / tw, r.h / th);
        size = {tw * s, th * s};
      }
    }
  }
  sprite->draw(p, view, xf, size, c);
}

void Image::drawShape(Painter& p, const UiDrawContext& ctx, const RectF& r, Color c, float k) {
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  // Half the shorter side is both the circle's radius and the upper limit for rounded corners, so
  // opposite corners cannot overlap.
  float radius = std::min(r.w, r.h) / 2;
  switch (shape) {
    case ImageShape::Rect: p.fillRect(r, c); break;
    case ImageShape::RoundedRect: p.fillRoundedRect(r, std::min(cornerRadius * k, radius), c); break;
    case ImageShape::Circle: p.fillCircle(centre, radius, c); break;
    case ImageShape::Sprite: drawSprite(p, r, ctx.xform.angleDeg(), c); break;
  }
}

// Builds the outline in canvas units and converts each point, so rotation and scale come from
// toScreen. The same points then serve the fill and the outline.
void Image::drawRotated(Painter& p, const UiDrawContext& ctx, Color c) {
  const RectF& r = ctx.rect;
  std::vector<Vec2> pts;
  if (shape == ImageShape::Circle) {
    Vec2 ce{r.x + r.w / 2, r.y + r.h / 2};
    float rad = std::min(r.w, r.h) / 2;
    for (int i = 0; i < 32; ++i) {
      float a = i * 2 * kPi / 32;
      pts.push_back(ctx.toScreen({ce.x + std::cos(a) * rad, ce.y + std::sin(a) * rad}));
    }
  } else if (shape == ImageShape::RoundedRect) {
    float rad = std::min(cornerRadius, std::min(r.w, r.h) / 2);
    // Corner centres run counter-clockwise from the one at maximum x and y, matching the arcs
    // below: corner q covers q * 90 to q * 90 + 90 degrees in seven points. Another order would
    // make the outline cross itself.
    Vec2 cs[4] = {{r.x + r.w - rad, r.y + r.h - rad}, {r.x + rad, r.y + r.h - rad}, {r.x + rad, r.y + rad}, {r.x + r.w - rad, r.y + rad}};
    for (int q = 0; q < 4; ++q)
      for (int i = 0; i <= 6; ++i) {
        float a = (q * 90 + i * 15) * kDeg2Rad;
        pts.push_back(ctx.toScreen({cs[q].x + std::cos(a) * rad, cs[q].y + std::sin(a) * rad}));
      }
  } else {
    if (shape == ImageShape::Sprite) {
      // A sprite is not a polygon: it gets an upright pixel rectangle around the converted centre,
      // and drawSprite applies the rotation. It returns before the outline.
      Vec2 ce = ctx.toScreen({r.x + r.w / 2, r.y + r.h / 2});
      float w = r.w * ctx.scale() * ctx.xform.scaleX(), h = r.h * ctx.scale() * ctx.xform.scaleY();
      drawSprite(p, {ce.x - w / 2, ce.y - h / 2, w, h}, ctx.xform.angleDeg(), c);
      return;
    }
    for (Vec2 v : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}}) pts.push_back(ctx.toScreen(v));
  }
  p.fillPolygon(pts, c);
  if (outlineWidth > 0) {
    Color oc = mulColor(outlineColor, stateTint_);
    p.polyline(pts, outlineWidth * ctx.scale(), oc.withAlpha(oc.a * ctx.alpha), true);
  }
}

void Image::drawRadial(Painter& p, const UiDrawContext& ctx, Color c) {
  const RectF& r = ctx.rect;
  Vec2 ce{r.x + r.w / 2, r.y + r.h / 2};
  // Origin 1 gives 0 degrees, which points right, and origin 2 gives -90, which points down. A
  // clockwise fill then sweeps through negative angles.
  float startDeg = 90 - fillOrigin * 90;  // 0 top, 1 right, 2 bottom, 3 left (counter-clockwise degrees)
  float sweep = 360 * clamp01(fillAmount) * (fillClockwise ? -1 : 1);
  // Each triangle covers at most 6 degrees: a quarter fill sweeps 90 and takes 15. The minimum of
  // 1 keeps the divisions by steps valid.
  int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 6)));
  bool round = shape == ImageShape::Circle;
  auto edge = [&](float deg) {
    Vec2 d{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
    if (round) return ce + d * (std::min(r.w, r.h) / 2);
    // Ray from the centre to the rectangle's border.
    float tx = std::fabs(d.x) > 1e-6f ? (r.w / 2) / std::fabs(d.x) : 1e30f;
    // A ray almost parallel to an axis would divide by nearly zero, so that side gets a huge
    // distance and the other one decides. The smaller distance is where the ray first meets the
    // border.
    float ty = std::fabs(d.y) > 1e-6f ? (r.h / 2) / std::fabs(d.y) : 1e30f;
    return ce + d * std::min(tx, ty);
  };
  Vec2 cs = ctx.toScreen(ce);
  for (int i = 0; i < steps; ++i) {
    float a0 = startDeg + sweep * i / steps, a1 = startDeg + sweep * (i + 1) / steps;
    Vec2 tri[3] = {cs, ctx.toScreen(edge(a0)), ctx.toScreen(edge(a1))};
    p.fillPolygon(tri, c);
  }
}

void Image::drawUi(const UiDrawContext& ctx) {
  if (!ctx.painter) return;
  Painter& p = *ctx.painter;
  Color c = mulColor(color, stateTint_);
  c.a *= ctx.alpha;
  if (c.a <= 0.001f) return;
  bool filled = type == ImageType::Filled;
  if (filled && fillAmount <= 0) return;
  // A full radial fill falls through to the ordinary drawing below. This test precedes the
  // rotation test because drawRadial converts its own points and handles rotated frames too.
  if (filled && fillMethod == FillMethod::Radial360 && fillAmount < 1) { drawRadial(p, ctx, c); return; }
  if (ctx.xform.rotated()) { drawRotated(p, ctx, c); return; }

  RectF r = ctx.screenRect();
  // Radii and widths need one factor, so under uneven scaling the smaller axis is used.
  float k = ctx.scale() * std::min(ctx.xform.scaleX(), ctx.xform.scaleY());
  if (glow > 0) {
    Color g = c.withAlpha(c.a * 0.6f);
    if (shape == ImageShape::Circle) p.glowCircle({r.x + r.w / 2, r.y + r.h / 2}, std::min(r.w, r.h) / 2, glow * k, g);
    else if (shape == ImageShape::RoundedRect) {
      // Layered outlines following the rounded corners, fading outwards.
      float spread = glow * k, rad = std::min(cornerRadius * k, std::min(r.w, r.h) / 2);
      // With a spread of 8 the four outlines lie 2, 4, 6 and 8 pixels out, at 0.36, 0.27, 0.18 and
      // 0.09 of the glow's alpha. The radius grows with the distance, which keeps the corners
      // concentric.
      for (int i = 1; i <= 4; ++i) {
        float d = spread * static_cast<float>(i) / 4;
        RectF o{r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d};
        p.strokeRoundedRect(o, rad + d, std::max(1.0f, spread / 4), g.withAlpha(g.a * 0.45f * (1 - static_cast<float>(i) / 5)));
      }
    } else {
      Vec2 pts[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
      std::vector<Vec2> loop(pts, pts + 4);
      // The first point is repeated to close the loop.
      loop.push_back(pts[0]);
      p.glowPolyline(loop, 2, glow * k, g);
    }
  }
  // Set up after the glow, which therefore surrounds the full rectangle, while the shape and its
  // outline are cut to the filled part.
  bool clipped = filled && fillAmount < 1;
  if (clipped) {
    RectF clip = r;
    float f = clamp01(fillAmount);
    if (fillMethod == FillMethod::Horizontal) {
      clip.w = r.w * f;
      // Origin 1 keeps the right edge fixed: at x 100, width 200 and fill 0.25, the clip is 50
      // wide and starts at 250.
      if (fillOrigin == 1) clip.x = r.x + r.w - clip.w;
    } else {
      clip.h = r.h * f;
      if (fillOrigin == 0) clip.y = r.y + r.h - clip.h;  // from the bottom
    }
    p.setClip(&clip);
  }
  drawShape(p, ctx, r, c, k);
  if (outlineWidth > 0) {
    Color oc = mulColor(outlineColor, stateTint_);
    oc.a *= ctx.alpha;
    float w = std::max(1.0f, outlineWidth * k);
    if (shape == ImageShape::Circle) p.strokeCircle({r.x + r.w / 2, r.y + r.h / 2}, std::min(r.w, r.h) / 2, w, oc);
    else p.strokeRoundedRect(r, shape == ImageShape::RoundedRect ? std::min(cornerRadius * k, std::min(r.w, r.h) / 2) : 0, w, oc);
  }
  // The painter is shared with whatever draws next, so the clip must not outlive this image.
  if (clipped) p.setClip(nullptr);
}

DL_ENUM(ImageShape, "Rect", "RoundedRect", "Circle", "Sprite");
DL_ENUM(ImageType, "Simple", "Filled");
DL_ENUM(FillMethod, "Horizontal", "Vertical", "Radial360");

DL_REGISTER_TYPE(Image, Component) {
  t.field("shape", &Image::shape);
  t.field("color", &Image::color);
  t.field("cornerRadius", &Image::cornerRadius);
  t.field("outlineWidth", &Image::outlineWidth);
  t.field("outlineColor", &Image::outlineColor);
  t.field("glow", &Image::glow);
  t.field("sprite", &Image::sprite);
  t.field("type", &Image::type);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("fillClockwise", &Image::fillClockwise);
  t.field("fillAmount", &Image::fillAmount);
  t.field("raycastTarget", &Image::raycastTarget);
  t.field("preserveAspect", &Image::preserveAspect);
}

}  // namespace dl
