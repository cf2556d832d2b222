#pragma once
// Shakes the camera it sits on: back to (0, 0, -10), then a punch of (shakeForce, shakeForce) over
// shakeDuration. The punch drives the camera's shake offset, so the camera's own position stays put.
#include "engine/core/Component.h"
#include "engine/tween/TweenTargets.h"

namespace dl {

class Camera2D;

class CameraShakeController : public Component {
 public:
  float shakeDuration = 0.3f;
  float shakeForce = 1;

  void ShakeCamera();

 private:
  // The camera's shake offset seen by the tween engine as a local position.
  class ShakeTarget : public ITweenTransform {
   public:
    Camera2D* camera = nullptr;
    Vec3 tweenLocalPosition() const override;
    void setTweenLocalPosition(Vec3 p) override;
    Vec3 tweenPosition() const override { return tweenLocalPosition(); }
    void setTweenPosition(Vec3 p) override { setTweenLocalPosition(p); }
    Vec3 tweenLocalScale() const override { return {1, 1, 1}; }
    void setTweenLocalScale(Vec3) override {}
    float tweenRotationZ() const override { return 0; }
    void setTweenRotationZ(float) override {}
  };
  ShakeTarget target_;
};

}  // namespace dl
