/*
 * Flattens the bounce points of the committed dashes into one point list for the line renderer.
 * UpdateStepLines stores the dashes and draws them; UndoLastStep then works from that stored copy
 * and changes only the drawn count.
 */
#include "game/Objects/Player/ChosenLineHandler.h"

#include "engine/data/TypeRegistry.h"

namespace dl {

void ChosenLineHandler::UpdateStepLines(int currentStepPosition, const std::vector<StepPosition>& steps) {
  line_.setVisible(true);
  stepPositions = steps;
  // Turns an index into a count: position 1 draws dashes 0 and 1. With 3 and 2 bounce points that
  // gives 5 points.
  currentStep = currentStepPosition + 1;
  const int count = CalculateNumberOfPositions();
  std::vector<Vec3> points;
  points.reserve(size_t(count));
  for (int i = 0; i < currentStep && i < int(stepPositions.size()); ++i)
    for (const Vec3& p : stepPositions[size_t(i)].bouncePoints) points.push_back(p);
  line_.setPoints(points);
  line_.setCount(count);
}

int ChosenLineHandler::CalculateNumberOfPositions() const {
  if (currentStep <= 0) return 0;
  int n = 0;
  // Uses the same bounds as the loop in UpdateStepLines, so count and points agree even when
  // currentStep exceeds the array.
  for (int i = 0; i < currentStep && i < int(stepPositions.size()); ++i) n += int(stepPositions[size_t(i)].bouncePoints.size());
  return n;
}

// With dashes of 3 and 2 points, currentStep goes from 2 to 1 and the count from 5 to 3. Below
// zero the count stays 0.
void ChosenLineHandler::UndoLastStep() {
  --currentStep;
  line_.setCount(CalculateNumberOfPositions());
}

void ChosenLineHandler::CreateNewLine(Vec3 start, Vec3 bounce, Vec3 end) {
  startPoint = start.xy();
  bouncePoint = bounce.xy();
  endPoint = end.xy();
  line_.setVisible(true);
  const Vec3 pts[] = {Vec3(startPoint), Vec3(bouncePoint), Vec3(endPoint)};
  line_.setPoints(pts);
}

// Hides the line but keeps the stored dashes; the next UpdateStepLines or CreateNewLine shows it
// again.
void ChosenLineHandler::RemoveAllLines() { line_.setVisible(false); }

DL_REGISTER_TYPE(ChosenLineHandler, Component) {
  t.field("stepPositions", &ChosenLineHandler::stepPositions);
  t.field("currentStep", &ChosenLineHandler::currentStep);
  t.field("startPoint", &ChosenLineHandler::startPoint);
  t.field("endPoint", &ChosenLineHandler::endPoint);
  t.field("bouncePoint", &ChosenLineHandler::bouncePoint);
  t.method("RemoveAllLines", &ChosenLineHandler::RemoveAllLines);
  t.method("UndoLastStep", &ChosenLineHandler::UndoLastStep);
}

}  // namespace dl
