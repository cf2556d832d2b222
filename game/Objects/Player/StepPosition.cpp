#include "game/Objects/Player/StepPosition.h"

namespace dl {

void StepPosition::setStartPoint(Vec3 p) {
  if (bouncePoints.empty()) bouncePoints.push_back(p);
  else bouncePoints.front() = p;
}

void StepPosition::setEndPoint(Vec3 p) {
  if (bouncePoints.empty()) bouncePoints.push_back(p);
  else bouncePoints.back() = p;
}

float StepPosition::CurrentDistance(int bounceIndex) const {
  if (bounceIndex < 0 || bounceIndex >= int(distancePerBounce.size())) return 0;
  return distancePerBounce[size_t(bounceIndex)];
}

void StepPosition::CalculateDistance(float maxDistance) {
  distancePerBounce.clear();
  totalDistance = 0;
  for (size_t i = 0; i + 1 < bouncePoints.size(); ++i) {
    float d = Vec3::distance(bouncePoints[i], bouncePoints[i + 1]);
    distancePerBounce.push_back(d);
    totalDistance += d;
  }
  // A zero base stamina gives +inf or NaN here; NaN compares false, so a zero-length dash is not long.
  isLong = totalDistance / maxDistance > 0.75f;
}

}  // namespace dl
