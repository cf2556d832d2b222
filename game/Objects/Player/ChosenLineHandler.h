#pragma once
// The chosen path: every committed dash, bounce points included, as one polyline drawn through the
// polyline renderer of its entity.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/Objects/Player/PathLine.h"
#include "game/Objects/Player/StepPosition.h"

namespace dl {

class ChosenLineHandler : public Component {
 public:
  std::vector<StepPosition> stepPositions = std::vector<StepPosition>(3);  // the array last drawn
  int currentStep = 0;  // how many dashes of stepPositions are drawn
  Vec2 startPoint, endPoint, bouncePoint;

  // Draws the bounce points of dashes 0..currentStepPosition of `steps`, in order (the end of one dash
  // and the start of the next both appear).
  void UpdateStepLines(int currentStepPosition, const std::vector<StepPosition>& steps);
  // 0 when currentStep <= 0; else the bounce-point count of the first currentStep dashes.
  int CalculateNumberOfPositions() const;
  // Cuts the line back by one dash; the points already drawn stay where they are.
  void UndoLastStep();
  void CreateNewLine(Vec3 start, Vec3 bounce, Vec3 end);
  void RemoveAllLines();

  const PathLine& line() const { return line_; }

 protected:
  void onCreate() override { line_.bind(entity()); }

 private:
  PathLine line_;
};

}  // namespace dl
