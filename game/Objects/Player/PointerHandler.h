#pragma once
// The aiming line: follows the finger during a drag and shows where the dash being drawn will go,
// bounces included. Draws through the polyline renderer of its entity.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/Objects/Player/PathLine.h"

namespace dl {

class PointerHandler : public Component {
 public:
  Vec2 startPoint, endPoint, bouncePoint;  // world units

  void CreateNewPointer(Vec3 start, Vec3 end);
  void MovePointerEndTo(Vec3 end);
  void MovePointerEndWithBounce(Vec3 bounce, Vec3 end);
  // Draws exactly the given points in order (the planner's call on every drag frame).
  void MovePointerEndWithArray(const std::vector<Vec3>& points);
  void HidePointer();

  const PathLine& line() const { return line_; }

 protected:
  void onCreate() override { line_.bind(entity()); }

 private:
  PathLine line_;
};

}  // namespace dl
