#pragma once
// Stateless queries over the finger: touch 0 of the input module's touch list, with the primary mouse
// button standing in for it. Every finger query ignores a finger over an interactive element of the
// user interface (dl::uiHitTester(); none open means nothing is over it), so pressing a button never
// starts a dash. A touch that the platform cancelled counts for none of them.
//
// The mouse's press counts like a finger's (InputExistsDown), also tested against the user interface
// at the mouse position, so the game plays with a mouse on a desktop. Touch-made mouse events are
// dropped by the input module, so a finger is never counted twice on a touch screen.
//
// Positions are window pixels, origin top-left, y down. Without a running engine or input module,
// every query answers false and GetInput answers (0, 0, 0).
#include "engine/core/Math.h"

namespace dl::InputManager {

// The finger touched the screen this frame (or the primary button went down), not over the UI.
bool InputExistsDown();
// The primary button is held; or the finger moved this frame, not over the UI.
bool InputExistsMoved();
// The primary button was released this frame; or the finger left the screen this frame, not over the UI.
bool InputExistsUp();
// The primary button is held; or the finger is down (began, moved or still) this frame, not over the UI.
bool InputExistsContinuous();
// A finger touches the screen or the primary button is held (no user-interface test).
bool IsPressing();
// Touch number id (window pixels, z = 0) while it is listed; otherwise the mouse position.
Vec3 GetInput(int id);

}  // namespace dl::InputManager
