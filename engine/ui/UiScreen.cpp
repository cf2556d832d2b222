#include "engine/ui/UiScreen.h"

namespace dl {
namespace {
int g_w = 1080, g_h = 1920;  // the reference portrait screen until someone says otherwise
}
void UiScreen::setSize(int w, int h) {
  if (w > 0 && h > 0) { g_w = w; g_h = h; }
}
int UiScreen::width() { return g_w; }
int UiScreen::height() { return g_h; }
}  // namespace dl
