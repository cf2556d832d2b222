#pragma once
// Marks the edges of the screen layout (status bars, notches included) with the children of four holders
// and turns them into world points, so the arena's top wall can follow the top edge of the layout.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace dl {

class Camera2D;

class BorderLineHandler : public Component {
 public:
  Handle<Entity> topLineHolder;
  Handle<Entity> bottomLineHolder;  // not used by the game
  Handle<Entity> leftSideHolder;    // not used by the game
  Handle<Entity> rightSideHolder;   // not used by the game
  Handle<Camera2D> worldCamera;     // the main camera when not set

  // For each child of `pointsHolder`, in order: its screen position turned into a world point. A child
  // with a RectTransform is read at the centre of its drawn rectangle; any other at its position, read as
  // window pixels (top-left origin).
  std::vector<Vec2> GetLinePoints(Entity* pointsHolder) const;
  void GetLinePoints(Entity* pointsHolder, std::vector<Vec2>& out) const;  // into a reused buffer
};

}  // namespace dl
