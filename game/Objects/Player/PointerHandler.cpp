/*
 * Remembers the ends of the aiming line and redraws the whole polyline on each call, showing it
 * again if it was hidden. CreateNewPointer sets the start that the next two calls reuse, while the
 * array call replaces both ends.
 */
#include "game/Objects/Player/PointerHandler.h"

#include "engine/data/TypeRegistry.h"

namespace dl {

void PointerHandler::CreateNewPointer(Vec3 start, Vec3 end) {
  startPoint = start.xy();
  endPoint = end.xy();
  line_.setVisible(true);
  const Vec3 pts[] = {Vec3(startPoint), Vec3(endPoint)};
  line_.setPoints(pts);
}

void PointerHandler::MovePointerEndTo(Vec3 end) {
  endPoint = end.xy();
  line_.setVisible(true);
  const Vec3 pts[] = {Vec3(startPoint), Vec3(endPoint)};
  line_.setPoints(pts);
}

void PointerHandler::MovePointerEndWithBounce(Vec3 bounce, Vec3 end) {
  endPoint = end.xy();
  bouncePoint = bounce.xy();
  line_.setVisible(true);
  const Vec3 pts[] = {Vec3(startPoint), Vec3(bouncePoint), Vec3(endPoint)};
  line_.setPoints(pts);
}

void PointerHandler::MovePointerEndWithArray(const std::vector<Vec3>& points) {
  // An empty list keeps the old ends but is still passed to the line. The points keep their z,
  // which the other calls drop by going through Vec2.
  if (!points.empty()) {
    startPoint = points.front().xy();
    endPoint = points.back().xy();
  }
  line_.setVisible(true);
  line_.setPoints(points);
}

void PointerHandler::HidePointer() { line_.setVisible(false); }

DL_REGISTER_TYPE(PointerHandler, Component) {
  t.field("startPoint", &PointerHandler::startPoint);
  t.field("endPoint", &PointerHandler::endPoint);
  t.field("bouncePoint", &PointerHandler::bouncePoint);
  t.method("HidePointer", &PointerHandler::HidePointer);
}

}  // namespace dl
