#pragma once
// A horizontal slider: a value between minValue and maxValue (whole numbers optional), dragged with the
// pointer across its own rectangle. The fill rectangle's right anchor and the handle's anchors follow the
// value. Changes announce on the bound list "onValueChanged" and the code list `valueChanged`.
#include "engine/core/Callbacks.h"
#include "engine/data/BoundEvent.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace dl {

class Slider : public Selectable, public ITweenFloat {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  BoundEvent<float> onValueChanged;
  CallbackList<float> valueChanged;

  void SetValue(float v) { setValue(v, true); }
  void setValue(float v, bool notify = true);
  void setValueWithoutNotify(float v) { setValue(v, false); }
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }
  // The value the slider would take for a pointer at this window point (its own rectangle, left to right).
  float valueAtScreen(Vec2 screen) const;

  void pointerDown(Vec2 screen) override;
  void pointerDrag(Vec2 screen) override;

  float tweenFloat() const override { return value; }
  void setTweenFloat(float v) override { setValue(v); }

 protected:
  void onCreate() override;
  void lateUpdate() override { updateVisuals(); }

 private:
  float clampValue(float v) const;
  void updateVisuals();
};

}  // namespace dl
