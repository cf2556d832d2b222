/*
 * Keeps one camera per engine through a handle in an engine system. Once that camera is destroyed
 * the handle is empty, and the next one created takes its place.
 */
#include "game/Objects/Player/Collision/CameraController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"

namespace dl {
namespace {
// Per engine: the one CameraController of its game (empty again once it is destroyed).
struct TheCameraController {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Game2;
  Handle<CameraController> instance;
};

Routine destroyLater(Entity* e) {
  co_await WaitSeconds{1};
  // Something else may have destroyed the entity during the wait.
  if (!e->isDestroyed()) e->destroy();
}
}  // namespace

CameraController* CameraController::instance() { return Engine::current().system<TheCameraController>().instance.get(); }

void CameraController::onCreate() {
  Handle<CameraController>& one = engine().system<TheCameraController>().instance;
  if (one.get() && one.get() != this) {
    // The copy leaves before it touches the handle, so the first camera stays registered and only
    // that one is kept across loads.
    entity().destroy();
    return;
  }
  one = Handle<CameraController>(this);
  engine().keepAcrossLoads(entity());
}

void CameraController::DestroyCamera() { startRoutine(destroyLater(entityPtr())); }

DL_REGISTER_TYPE(CameraController, Component) { t.method("DestroyCamera", &CameraController::DestroyCamera); }

}  // namespace dl
