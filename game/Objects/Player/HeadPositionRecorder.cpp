/*
 * Samples the entity's position on a countdown and serves the samples by index, oldest first.
 */
#include "game/Objects/Player/HeadPositionRecorder.h"

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

void HeadPositionRecorder::onCreate() {
  headPositions.push_back(entity().position());
  timer = waitTimeBetweenRecordings;
}

void HeadPositionRecorder::update() {
  timer -= time().deltaTime;
  if (timer < 0) {
    headPositions.push_back(entity().position());
    // Restarts from the full interval without carrying the overshoot: with a 1 s interval and 0.4
    // s frames, the recording comes at 1.2 s.
    timer = waitTimeBetweenRecordings;
  }
}

Vec3 HeadPositionRecorder::GetPositionAt(int index) const {
  if (headPositions.empty()) return entity().position();
  // Must precede the size_t conversion, which would turn a negative index into a huge one and give
  // the last recording.
  if (index < 0) return headPositions.front();
  if (size_t(index) >= headPositions.size()) return headPositions.back();
  return headPositions[size_t(index)];
}

DL_REGISTER_TYPE(HeadPositionRecorder, Component) {
  t.field("headPositions", &HeadPositionRecorder::headPositions);
  t.field("waitTimeBetweenRecordings", &HeadPositionRecorder::waitTimeBetweenRecordings);
  t.field("timer", &HeadPositionRecorder::timer);
}

}  // namespace dl
