/*
 * Stores an engine's hit tester in its UiHitTesting system; lookup without that system gives null.
 */
#include "engine/input/UiHitTester.h"

#include "engine/core/Engine.h"

namespace dl {
void setUiHitTester(Engine& engine, UiHitTester* tester) { engine.system<UiHitTesting>().tester = tester; }
UiHitTester* uiHitTester(Engine& engine) {
  auto* h = engine.findSystem<UiHitTesting>();
  return h ? h->tester : nullptr;
}
}  // namespace dl
