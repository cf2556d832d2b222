#pragma once
// Shows a new player the hold before a drag: while a press may become a dash, a ring under the finger
// fills over the planner's hold time and turns to the ready colour once a drag will be taken.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace dl {

class Image;
class PlayerLineDragPathing;

class HoldProgressIndicator : public Component {
 public:
  Handle<PlayerLineDragPathing> planner;  // default: the planner of the entity tagged "Player"
  Handle<Image> ring;                      // default: the Image on the same entity
  Color holdColor{1, 0.82f, 0.25f, 1};
  Color readyColor{0.18f, 1, 0.84f, 1};

  // The share of the hold done: 0 at the press, 1 once a drag is taken.
  static float progress(float timer, float waitTime);

 protected:
  void onCreate() override;
  void lateUpdate() override;
};

}  // namespace dl
