#include "game/Objects/Player/Collision/CameraController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"

namespace dl {
namespace {
Handle<CameraController> g_instance;  // empty again once the instance is destroyed

Routine destroyLater(Entity* e) {
  co_await WaitSeconds{1};
  if (!e->isDestroyed()) e->destroy();
}
}  // namespace

CameraController* CameraController::instance() { return g_instance.get(); }

void CameraController::onCreate() {
  if (g_instance.get() && g_instance.get() != this) {
    entity().destroy();
    return;
  }
  g_instance = Handle<CameraController>(this);
  engine().keepAcrossLoads(entity());
}

void CameraController::DestroyCamera() { startRoutine(destroyLater(entityPtr())); }

DL_REGISTER_TYPE(CameraController, Component) { t.method("DestroyCamera", &CameraController::DestroyCamera); }

}  // namespace dl
