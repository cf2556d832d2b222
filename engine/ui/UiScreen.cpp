/*
 * Forwards the window size to and from the current engine's UiSystem, which ignores a new size
 * unless both sides are positive.
 */
#include "engine/ui/UiScreen.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace dl {
void UiScreen::setSize(int w, int h) { Engine::current().system<UiSystem>().setScreenSize(w, h); }
int UiScreen::width() { return Engine::current().system<UiSystem>().screenWidth(); }
int UiScreen::height() { return Engine::current().system<UiSystem>().screenHeight(); }
}  // namespace dl
