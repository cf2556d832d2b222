/*
 * Starts a component's virtual Load by itself when its flags ask for it; the bodies here only log,
 * and subclasses supply the work.
 */
#include "game/HelperScripts/Loading/Loaders.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

Routine AsyncLoader::Load() {
  co_await NextFrame{};
  log::info("LOADER NOT OVERLOADED");
}

void AsyncLoader::onStart() {
  if (loadOnStart || loadOnAwake) startRoutine(selfStart());
}

// One routine covers both flags, and the else makes Load run once even when both are set.
Routine AsyncLoader::selfStart() {
  if (loadOnStart) {
    co_await NextFrame{};
    co_await Load();
  } else if (loadOnAwake) {
    co_await Load();
  }
}

bool Loader::Load() {
  log::info("LOADER NOT OVERLOADED");
  return true;
}

void Loader::onCreate() {
  if (loadOnAwake) Load();
}

// Tested apart from loadOnAwake: with both flags set, Load runs at creation and again here.
void Loader::onStart() {
  if (loadOnStart) Load();
}

DL_REGISTER_TYPE(AsyncLoader, Component) {
  t.field("loadOnStart", &AsyncLoader::loadOnStart);
  t.field("loadOnAwake", &AsyncLoader::loadOnAwake);
}
DL_REGISTER_TYPE(Loader, Component) {
  t.field("loadOnStart", &Loader::loadOnStart);
  t.field("loadOnAwake", &Loader::loadOnAwake);
  t.method("Load", &Loader::Load);
}

}  // namespace dl
