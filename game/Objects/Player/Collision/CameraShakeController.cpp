/*
 * Shakes a camera by letting a position tween write to its shake offset. ShakeTarget translates
 * between the two, and scale and rotation are fixed because a punch of the position needs neither.
 */
#include "game/Objects/Player/Collision/CameraShakeController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera2D.h"
#include "engine/tween/TweenEngine.h"

namespace dl {

// Without a camera it reads as zero, and the setter does nothing.
Vec3 CameraShakeController::ShakeTarget::tweenLocalPosition() const {
  return camera ? Vec3{camera->shakeOffset.x, camera->shakeOffset.y, 0} : Vec3{};
}
void CameraShakeController::ShakeTarget::setTweenLocalPosition(Vec3 p) {
  if (camera) camera->shakeOffset = {p.x, p.y};
}

void CameraShakeController::ShakeCamera() {
  auto* cam = getComponent<Camera2D>();
  if (!cam) {
    log::warn("CameraShakeController on {} has no camera", entityName());
    return;
  }
  // Must be set before the tween starts, since the target reads and writes through this pointer.
  target_.camera = cam;
  auto& tw = Engine::current().system<TweenEngine>();
  tw.killByTarget(&target_);
  // Starts the new punch from zero, not from whatever offset an interrupted shake left behind.
  cam->shakeOffset = {};
  entity().setPosition({0, 0, -10});
  tw.punchPosition(TweenTarget<ITweenTransform>(target_, cam->lifetime()), {shakeForce, shakeForce, 0}, shakeDuration,
                   10, 1)
      .setTarget(lifetime());
}

DL_REGISTER_TYPE(CameraShakeController, Component) {
  t.field("shakeDuration", &CameraShakeController::shakeDuration);
  t.field("shakeForce", &CameraShakeController::shakeForce);
  t.method("ShakeCamera", &CameraShakeController::ShakeCamera);
}

}  // namespace dl
