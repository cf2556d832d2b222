/*
 * Turns the polled finger into at most one swipe event per gesture: a press sets both ends, each
 * move drags one of them along, and the release measures the gap and fires.
 */
#include "game/Objects/Player/Input/SwipeDetection.h"

#include "engine/data/TypeRegistry.h"
#include "game/Objects/Player/Input/InputManager.h"

namespace dl {

void SwipeDetection::update() {
  if (InputManager::InputExistsDown()) {
    swipeUpPosition = swipeDownPosition = InputManager::GetInput(0).xy();
  } else if (InputManager::InputExistsMoved()) {
    swipeDownPosition = InputManager::GetInput(0).xy();
  } else if (InputManager::InputExistsUp()) {
    swipeDownPosition = InputManager::GetInput(0).xy();
    sendSwipe();
  }
}

void SwipeDetection::sendSwipe() {
  if (Vec2::distance(swipeUpPosition, swipeDownPosition) <= minSwipeDistance || OnSwipe.empty()) return;
  // Pressed at (100, 100) and released at (100, 40), listeners get (0, 1, 0).
  OnSwipe.invoke(Vec3((swipeUpPosition - swipeDownPosition).normalized()));
}

DL_REGISTER_TYPE(SwipeDetection, Component) {
  t.field("swipeDownPosition", &SwipeDetection::swipeDownPosition);
  t.field("swipeUpPosition", &SwipeDetection::swipeUpPosition);
  t.field("minSwipeDistance", &SwipeDetection::minSwipeDistance);
  t.field("OnSwipe", &SwipeDetection::OnSwipe);
}

}  // namespace dl
