/*
 * Turns anchors, pivot, offset and size into a rectangle and finds where it lies on the canvas and
 * in the window. uiFrameOf climbs to the nearest Canvas and resolves the frames on the way back
 * down, each child from its parent's rectangle. Frames are not stored here, so each query walks up
 * the tree again.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace dl {

Vec2 RectTransform::pivotPoint(const RectF& parent) const {
  Vec2 amin{parent.x + parent.w * anchorMin.x, parent.y + parent.h * anchorMin.y};
  Vec2 amax{parent.x + parent.w * anchorMax.x, parent.y + parent.h * anchorMax.y};
  return Vec2{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y} + anchoredPosition;
}

// For a parent at 0 and 400 wide, anchors 0.25 and 0.75, pivot 0.5, offset 10 and sizeDelta -20,
// the width is 200 - 20 = 180, the pivot lies at 200 + 10 = 210 and the left edge at 120.
RectF RectTransform::computeRect(const RectF& parent) const {
  float w = parent.w * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parent.h * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  Vec2 p = pivotPoint(parent);
  return RectF{p.x - w * pivot.x, p.y - h * pivot.y, w, h};
}

UiFrame uiFrameOf(const Entity& e) {
  UiFrame f;
  if (auto* c = e.getComponent<Canvas>()) {
    f.rect = c->rootRect();
    f.valid = true;
    return f;
  }
  const Entity* parent = e.parent();
  if (!parent) return f;
  UiFrame pf = uiFrameOf(*parent);
  if (!pf.valid) return f;
  auto* rt = e.getComponent<RectTransform>();
  // An entity without a RectTransform passes the parent's frame on as it is, leaving out its own
  // scale and rotation.
  if (!rt) return pf;
  f.valid = true;
  f.rect = rt->computeRect(pf.rect);
  Vec3 s = e.localScale();
  Vec2 piv = rt->pivotPoint(pf.rect);
  // The entity's scale and rotation act about its pivot first, then the parent's transform
  // applies. The rectangle itself stays unscaled and unrotated.
  f.xform = UiXform::about(piv, s.x, s.y, e.localRotation()).then(pf.xform);
  return f;
}

RectF RectTransform::rect() const { return uiFrameOf(entity()).rect; }
UiXform RectTransform::canvasXform() const { return uiFrameOf(entity()).xform; }

Canvas* RectTransform::canvas() const { return entity().getComponentInParent<Canvas>(); }

RectF RectTransform::screenRect() const {
  UiFrame f = uiFrameOf(entity());
  Canvas* cv = canvas();
  if (!f.valid || !cv) return {};
  Vec2 corners[4] = {{f.rect.x, f.rect.y}, {f.rect.x + f.rect.w, f.rect.y}, {f.rect.x, f.rect.y + f.rect.h},
                     {f.rect.x + f.rect.w, f.rect.y + f.rect.h}};
  // Rotation can bring any corner to the outside, so the bounds are taken over all four.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& c : corners) {
    Vec2 s = cv->canvasToScreen(f.xform.apply(c));
    x0 = std::min(x0, s.x); y0 = std::min(y0, s.y); x1 = std::max(x1, s.x); y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::setSize(Vec2 s) {
  Vec2 cur = size();
  // Correcting by the difference works with stretched anchors too: across 400 with sizeDelta -40
  // the size is 360, and asking for 300 gives -100.
  sizeDelta += s - cur;
}

// Insets of 20 left and 60 right at pivot 0.5 in a parent 400 wide give sizeDelta -80 and offset
// 10 - 30 = -20, so the left edge lands at 200 - 20 - 160 = 20.
void RectTransform::stretch(float left, float right, float bottom, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-(left + right), -(bottom + top)};
  // The pivot sits at pivot-fraction of the inset rectangle.
  anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y};
}

Vec3 RectTransform::tweenLocalPosition() const { return {anchoredPosition.x, anchoredPosition.y, entity().localPosition().z}; }
void RectTransform::setTweenLocalPosition(Vec3 p) { anchoredPosition = {p.x, p.y}; }
// The entity's own scale and rotation leave its pivot in place, so the parent's transform is
// enough to find it on the canvas.
Vec3 RectTransform::tweenPosition() const {
  UiFrame pf = entity().parent() ? uiFrameOf(*entity().parent()) : UiFrame{};
  return Vec3(pf.xform.apply(pivotPoint(pf.rect)));
}
void RectTransform::setTweenPosition(Vec3 p) {
  Vec3 cur = tweenPosition();
  anchoredPosition += Vec2{p.x - cur.x, p.y - cur.y};
}
Vec3 RectTransform::tweenLocalScale() const { return entity().localScale(); }
void RectTransform::setTweenLocalScale(Vec3 s) { entity().setLocalScale(s); }
float RectTransform::tweenRotationZ() const { return entity().localRotation(); }
void RectTransform::setTweenRotationZ(float degrees) { entity().setLocalRotation(degrees); }

DL_REGISTER_TYPE(RectTransform, Component) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace dl
