#pragma once
// A press, a drag and a release longer than minSwipeDistance pixels. OnSwipe gets the unit vector from
// the release point back to the press point (against the finger's travel), as (x, y, 0), in window
// pixels' axes (y down). A release without a press in the same gesture measures against the
// positions of the previous gesture.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

class SwipeDetection : public Component {
 public:
  Vec2 swipeDownPosition;  // the latest finger position of the current gesture
  Vec2 swipeUpPosition;    // where the gesture began
  float minSwipeDistance = 20;
  Vector3Event OnSwipe;

 protected:
  void update() override;

 private:
  void sendSwipe();
};

}  // namespace dl
