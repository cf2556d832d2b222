#pragma once
// Small numeric helpers used throughout the game.
#include "engine/core/Math.h"

namespace dl {

namespace IntExtension {
// Remainder with the sign of m: mod(-1, 5) == 4, for stepping round a ring both ways.
// m == 0 (an empty ring) gives 0 instead of dividing by zero.
constexpr int mod(int x, int m) {
  if (m == 0) return 0;
  int r = x % m;
  return (r + m) % m;
}
}  // namespace IntExtension

namespace MathExtentions {
// Linear map of x from [in_min, in_max] onto [out_min, out_max], not clamped.
constexpr float Map(float x, float in_min, float in_max, float out_min, float out_max) {
  return (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min;
}
}  // namespace MathExtentions

namespace ExtensionVector3 {
// Drops depth: the game plays in the x-y plane.
constexpr Vec3 FlattenVector(Vec3 v) { return {v.x, v.y, 0}; }
}  // namespace ExtensionVector3

}  // namespace dl
