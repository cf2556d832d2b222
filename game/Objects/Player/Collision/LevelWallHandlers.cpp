#include "game/Objects/Player/Collision/LevelWallHandlers.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "game/Objects/Player/Collision/BorderLineHandler.h"

namespace dl {

void LevelWallHandlers::onCreate() {
  if (!edgeCol.get()) edgeCol = Handle<EdgeCollider2D>(getComponent<EdgeCollider2D>());
}

void LevelWallHandlers::GenWalls() { MoveBorderLine(); }

void LevelWallHandlers::MoveBorderLine() {
  if (!borderLineHandler.get()) borderLineHandler = Handle<BorderLineHandler>(engine().findComponent<BorderLineHandler>());
  BorderLineHandler* border = borderLineHandler.get();
  EdgeCollider2D* edge = edgeCol.get();
  if (!border || !edge) return;
  // Every frame: the points go through a reused buffer and the shape is rebuilt only when they moved.
  std::vector<Vec2>& pts = scratch_;
  border->GetLinePoints(border->topLineHolder.get(), pts);
  if (pts.size() < 2) return;  // an edge needs two points; keep the last good line
  // The line is in world space; the collider's points are in its entity's space.
  for (Vec2& p : pts) p = edge->entity().inverseTransformPoint({p.x, p.y, 0}).xy();
  if (pts == edge->points) return;
  edge->setPoints(pts);
}

DL_REGISTER_TYPE(LevelWallHandlers, Component) {
  t.field("borderLineHandler", &LevelWallHandlers::borderLineHandler);
  t.field("edgeCol", &LevelWallHandlers::edgeCol);
  t.method("GenWalls", &LevelWallHandlers::GenWalls);
  t.method("MoveBorderLine", &LevelWallHandlers::MoveBorderLine);
}

}  // namespace dl
