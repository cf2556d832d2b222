#pragma once
// Small value types of the UI layer. Canvas units are y-up with the origin at the canvas' bottom-left
// corner (like the anchors: (0,0) is bottom-left, (1,1) top-right); screen pixels are y-down from the
// window's top-left corner.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace dl {

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct UiXform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  UiXform then(const UiXform& outer) const {  // outer(this(p))
    return {outer.a * a + outer.c * b, outer.b * a + outer.d * b, outer.a * c + outer.c * d,
            outer.b * c + outer.d * d, outer.a * tx + outer.c * ty + outer.tx, outer.b * tx + outer.d * ty + outer.ty};
  }
  bool invertible() const { return std::fabs(a * d - b * c) > 1e-9f; }
  Vec2 inverseApply(Vec2 p) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-9f) return {};
    float x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
  }
  bool rotated() const { return std::fabs(b) > 1e-5f || std::fabs(c) > 1e-5f; }
  float scaleX() const { return std::sqrt(a * a + b * b); }
  float scaleY() const { return std::sqrt(c * c + d * d); }
  float angleDeg() const { return std::atan2(b, a) * kRad2Deg; }
  // Scale and rotation about a pivot point.
  static UiXform about(Vec2 pivot, float sx, float sy, float degrees) {
    float cs = 1, sn = 0;  // most elements are not rotated: no trigonometry for them
    if (degrees != 0) {
      cs = std::cos(degrees * kDeg2Rad);
      sn = std::sin(degrees * kDeg2Rad);
    }
    UiXform m{cs * sx, sn * sx, -sn * sy, cs * sy, 0, 0};
    Vec2 p = m.apply(pivot);
    m.tx = pivot.x - p.x;
    m.ty = pivot.y - p.y;
    return m;
  }
};

// Nine-way alignment of text (and of children in layout groups).
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
inline float alignX(TextAlignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }  // 0 left .. 1 right
inline float alignYDown(TextAlignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }  // 0 top .. 1 bottom

enum class PointerPhase { Down, Move, Up, Cancel };
enum class UiKey { Backspace, Enter, Escape, Delete };

inline Color mulColor(Color c, Color t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

}  // namespace dl
