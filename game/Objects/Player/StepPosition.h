#pragma once
// One planned dash: the broken line it follows after its reflections off walls, and the length of
// each of its segments.
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"

namespace dl {

struct StepPosition {
  // Start, each wall-contact point in order, end (z = 0 in play). A new record holds two origins.
  std::vector<Vec3> bouncePoints{Vec3{}, Vec3{}};
  float totalDistance = 0;
  std::vector<float> distancePerBounce;  // one entry per segment: point i to point i + 1
  bool hasCollided = false;
  bool isLong = false;  // totalDistance / base stamina > 0.75

  Vec3 startPoint() const { return bouncePoints.empty() ? Vec3{} : bouncePoints.front(); }
  void setStartPoint(Vec3 p);
  Vec3 endPoint() const { return bouncePoints.empty() ? Vec3{} : bouncePoints.back(); }
  void setEndPoint(Vec3 p);
  float FullDistance() const { return totalDistance; }
  bool IsLong() const { return isLong; }
  // Length of segment `bounceIndex`; 0 for an index without a segment (never computed yet).
  float CurrentDistance(int bounceIndex) const;

  // Fills distancePerBounce and totalDistance from bouncePoints; isLong = total / maxDistance > 0.75.
  void CalculateDistance(float maxDistance);

  static std::vector<RecordField<StepPosition>> fields() {
    return {RecordField<StepPosition>::make("bouncePoints", &StepPosition::bouncePoints),
            RecordField<StepPosition>::make("totalDistance", &StepPosition::totalDistance),
            RecordField<StepPosition>::make("distancePerBounce", &StepPosition::distancePerBounce),
            RecordField<StepPosition>::make("hasCollided", &StepPosition::hasCollided),
            RecordField<StepPosition>::make("isLong", &StepPosition::isLong)};
  }
};

}  // namespace dl
