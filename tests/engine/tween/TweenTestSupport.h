/*
 * Gives tween tests a target that lives in memory: each setter stores its argument unchanged in a
 * public field and the paired getter returns that field. A test can drive the object through one
 * of its interfaces and then compare the field directly.
 */
#pragma once
// A stand-in for an engine object: every interface a tween can drive, plus a lifetime token via shared_ptr.
#include <memory>

#include "engine/tween/TweenTargets.h"

namespace dl::testing {

struct FakeTarget : ITweenTransform, ITweenColor, ITweenAlpha, ITweenFill, ITweenFloat {
  // Local and world position are separate values here: setting one leaves the other as it was,
  // since no parent is involved. Scale starts at one.
  Vec3 position, localPosition, localScale{1, 1, 1};
  float rotation = 0;
  Color color{1, 1, 1, 1};
  float alpha = 1, fillAmount = 0, value = 0;

  Vec3 tweenLocalPosition() const override { return localPosition; }
  void setTweenLocalPosition(Vec3 p) override { localPosition = p; }
  Vec3 tweenPosition() const override { return position; }
  void setTweenPosition(Vec3 p) override { position = p; }
  Vec3 tweenLocalScale() const override { return localScale; }
  void setTweenLocalScale(Vec3 s) override { localScale = s; }
  float tweenRotationZ() const override { return rotation; }
  void setTweenRotationZ(float d) override { rotation = d; }
  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
  float tweenAlpha() const override { return alpha; }
  void setTweenAlpha(float a) override { alpha = a; }
  float tweenFill() const override { return fillAmount; }
  void setTweenFill(float f) override { fillAmount = f; }
  float tweenFloat() const override { return value; }
  void setTweenFloat(float v) override { value = v; }
};

}  // namespace dl::testing
