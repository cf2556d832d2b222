#pragma once
// A vector shape in local units: what a ShapeRenderer draws and what shape-drawn sprite frames are made
// of. Arcs are bands of `arcWidth` in the fill colour (the enemy shields); every other kind is an
// outline that may be filled, stroked and haloed.
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class Painter;
struct WorldView;
struct Xform;

enum class ShapeKind { Circle, Rect, RoundedRect, Polygon, Arc, Star, Triangle };

struct ShapeDesc {
  ShapeKind shape = ShapeKind::Circle;
  float radius = 0.5f;         // Circle, Arc, Star, regular Polygon
  Vec2 size{1, 1};             // Rect, RoundedRect, Triangle
  float cornerRadius = 0.15f;  // RoundedRect
  int sides = 6;               // Polygon without points: a regular polygon, a corner on top
  std::vector<Vec2> points;    // Polygon: its corners
  int starPoints = 5;          // Star: tips, the first on top
  float innerRadius = 0.5f;    // Star: inner corners, as a fraction of radius
  float arcFrom = 0;           // Arc: degrees counter-clockwise from +x (local)
  float arcTo = 90;
  float arcWidth = 0.12f;
  Color fillColor{1, 1, 1, 1};     // alpha 0: not filled
  Color outlineColor{1, 1, 1, 1};
  float outlineWidth = 0;          // world units; 0: no outline
  float glowSpread = 0;            // world units; 0: no glow
  Color glowColor{1, 1, 1, 0};     // alpha 0: the outline's colour, or the fill's when there is no outline
  Vec2 offset;                     // local placement of the shape
  float angle = 0;                 // local turn, degrees

  static std::vector<RecordField<ShapeDesc>> fields();

  // The outline's corners in local units (not for arcs); `pixelsPerUnit` sets how finely curves are cut.
  void appendOutline(std::vector<Vec2>& out, float pixelsPerUnit) const;
  Color effectiveGlow() const;
};

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Draws `s` placed by `xf` (its offset and angle applied inside), with every colour multiplied by tint.
void drawShape(Painter& p, const WorldView& view, const ShapeDesc& s, const Xform& xf, Color tint);

// Registers ShapeDesc's fields on a registered class that derives from it (see ShapeRenderer).
template <typename B> void describeShapeFields(B& t) {
  t.field("shape", &ShapeDesc::shape);
  t.field("radius", &ShapeDesc::radius);
  t.field("size", &ShapeDesc::size);
  t.field("cornerRadius", &ShapeDesc::cornerRadius);
  t.field("sides", &ShapeDesc::sides);
  t.field("points", &ShapeDesc::points);
  t.field("starPoints", &ShapeDesc::starPoints);
  t.field("innerRadius", &ShapeDesc::innerRadius);
  t.field("arcFrom", &ShapeDesc::arcFrom);
  t.field("arcTo", &ShapeDesc::arcTo);
  t.field("arcWidth", &ShapeDesc::arcWidth);
  t.field("fillColor", &ShapeDesc::fillColor);
  t.field("outlineColor", &ShapeDesc::outlineColor);
  t.field("outlineWidth", &ShapeDesc::outlineWidth);
  t.field("glowSpread", &ShapeDesc::glowSpread);
  t.field("glowColor", &ShapeDesc::glowColor);
  t.field("offset", &ShapeDesc::offset);
  t.field("angle", &ShapeDesc::angle);
}

}  // namespace dl
