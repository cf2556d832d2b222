/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle rectangles.
 * Presses and drags become values through valueAtScreen(), and these, like tweens and scripts, go
 * through setValue(), which clamps, moves the visuals and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace dl {

float Slider::clampValue(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would pass through std::clamp, and as it never equals itself it would defeat the change
  // check in setValue().
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float v, bool notify) {
  v = clampValue(v);
  if (v == value) { updateVisuals(); return; }
  value = v;
  updateVisuals();
  if (notify) {
    onValueChanged.invoke(value);
    valueChanged.invoke(value);
  }
}

// Also works for a reversed range: from 10 to 0, the value 7.5 gives (7.5 - 10) / (0 - 10) = 0.25.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::onCreate() {
  value = clampValue(value);
  updateVisuals();
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  if (auto* f = fillRect.get()) {
    f->anchorMin = {0, f->anchorMin.y};
    f->anchorMax = {t, f->anchorMax.y};
  }
  if (auto* h = handleRect.get()) {
    h->anchorMin = {t, h->anchorMin.y};
    h->anchorMax = {t, h->anchorMax.y};
    h->anchoredPosition.x = 0;
  }
}

float Slider::valueAtScreen(Vec2 screen) const {
  UiFrame f = uiFrameOf(entity());
  Canvas* cv = getComponentInParent<Canvas>();
  // Without a usable frame the current value is returned, so setValue() sees no change and
  // announces nothing.
  if (!f.valid || !cv || f.rect.w <= 0) return value;
  Vec2 local = f.xform.inverseApply(cv->screenToCanvas(screen));
  // With a range of 0..10 and a rectangle at x = 100, 200 wide, a local x of 150 gives t = 0.25
  // and the value 2.5.
  float t = clamp01((local.x - f.rect.x) / f.rect.w);
  return clampValue(minValue + (maxValue - minValue) * t);
}

void Slider::pointerDown(Vec2 screen) {
  pressed_ = true;
  setValue(valueAtScreen(screen));
}

void Slider::pointerDrag(Vec2 screen) {
  if (pressed_ && isInteractable()) setValue(valueAtScreen(screen));
}

DL_REGISTER_TYPE(Slider, Selectable) {
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("value", &Slider::value);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.method("SetValue", &Slider::SetValue);
}

}  // namespace dl
