#include "engine/input/UiHitTester.h"

namespace dl {
namespace {
UiHitTester* g_tester = nullptr;
}
void setUiHitTester(UiHitTester* tester) { g_tester = tester; }
UiHitTester* uiHitTester() { return g_tester; }
}  // namespace dl
