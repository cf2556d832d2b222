#pragma once
// Keeps the arena's top wall (an edge collider) on the top edge of the screen layout, every frame.
#include "engine/core/Component.h"
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace dl {

class BorderLineHandler;
class EdgeCollider2D;

class LevelWallHandlers : public Component {
 public:
  Handle<BorderLineHandler> borderLineHandler;  // found in the scene again whenever missing
  Handle<EdgeCollider2D> edgeCol;               // the arena's top wall; this entity's own when not set

  // Lays the top wall out now.
  void GenWalls();
  // Moves the top wall onto the current top line (what every frame does).
  void MoveBorderLine();

 protected:
  void onCreate() override;
  void update() override { MoveBorderLine(); }

 private:
  std::vector<Vec2> scratch_;
};

}  // namespace dl
