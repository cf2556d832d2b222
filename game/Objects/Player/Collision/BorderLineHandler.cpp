/*
 * Converts the children of a holder entity from screen positions to world points, in child order.
 * The overload that returns a vector forwards to the one that fills the caller's buffer.
 */
#include "game/Objects/Player/Collision/BorderLineHandler.h"

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/RectTransform.h"

namespace dl {

std::vector<Vec2> BorderLineHandler::GetLinePoints(Entity* holder) const {
  std::vector<Vec2> out;
  GetLinePoints(holder, out);
  return out;
}

void BorderLineHandler::GetLinePoints(Entity* holder, std::vector<Vec2>& out) const {
  // Cleared before the null check, so a missing holder yields an empty list and not the previous
  // points.
  out.clear();
  if (!holder) return;
  Camera2D* cam = worldCamera.get() ? worldCamera.get() : Camera2D::main();
  for (Entity* child : holder->children()) {
    if (child->isDestroyed()) continue;
    Vec2 screen = child->position().xy();
    if (auto* rt = child->getComponent<RectTransform>()) {
      RectF r = rt->screenRect();
      // A rectangle at x 100 with width 40 gives 120.
      screen = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    // With neither a set camera nor a main one, the screen position is passed on unconverted.
    out.push_back(cam ? cam->screenToWorld(screen) : screen);
  }
}

DL_REGISTER_TYPE(BorderLineHandler, Component) {
  t.field("topLineHolder", &BorderLineHandler::topLineHolder);
  t.field("bottomLineHolder", &BorderLineHandler::bottomLineHolder);
  t.field("leftSideHolder", &BorderLineHandler::leftSideHolder);
  t.field("rightSideHolder", &BorderLineHandler::rightSideHolder);
  t.field("worldCamera", &BorderLineHandler::worldCamera);
}

}  // namespace dl
