#pragma once
// The rectangle of a UI entity, placed relative to its parent's rectangle by anchors (fractions of the
// parent, (0,0) bottom-left .. (1,1) top-right), a pivot (fraction of its own rectangle), an anchored
// position (pivot offset from the anchor reference point) and a size delta (size beyond the anchors'
// span). The entity's local scale and z rotation scale and turn it about its pivot; children follow.
// Units are canvas units (see Canvas). Tweens see the anchored position as the "local position".
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/UiTypes.h"

namespace dl {

class Canvas;

class RectTransform : public Component, public ITweenTransform {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The rectangle in canvas units (x, y = bottom-left corner), before the scale and rotation of this
  // entity and its ancestors.
  RectF rect() const;
  // The bounding box of the drawn rectangle in window pixels (top-left origin).
  RectF screenRect() const;
  // Maps points of rect()'s frame to canvas units (this entity's and its ancestors' scale and rotation).
  UiXform canvasXform() const;
  // The canvas this rectangle belongs to, or nullptr when it is not under one.
  Canvas* canvas() const;

  Vec2 size() const { RectF r = rect(); return {r.w, r.h}; }
  void setSize(Vec2 s);  // sets sizeDelta so the rectangle gets this size
  // Places the rectangle on its parent with anchors at both ends (stretch) and the given insets.
  void stretch(float left = 0, float right = 0, float bottom = 0, float top = 0);

  // Computes this rectangle from its parent's (canvas units).
  RectF computeRect(const RectF& parent) const;
  Vec2 pivotPoint(const RectF& parent) const;

  // ITweenTransform
  Vec3 tweenLocalPosition() const override;
  void setTweenLocalPosition(Vec3 p) override;
  Vec3 tweenPosition() const override;
  void setTweenPosition(Vec3 p) override;
  Vec3 tweenLocalScale() const override;
  void setTweenLocalScale(Vec3 s) override;
  float tweenRotationZ() const override;
  void setTweenRotationZ(float degrees) override;
};

// The parent rectangle and frame that children of `e` are laid out in (canvas units). Entities without a
// RectTransform pass their parent's rectangle through unchanged.
struct UiFrame {
  RectF rect;
  UiXform xform;  // rect's frame -> canvas units
  bool valid = false;
};
UiFrame uiFrameOf(const Entity& e);

}  // namespace dl
