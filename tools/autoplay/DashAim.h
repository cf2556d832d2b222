#pragma once
// Choosing the autoplayer's next dash: candidate drags toward each enemy (to just past it and to the
// whole length), toward the middle of pairs of enemies, and in seeded random directions are bent by
// the game's own reflection, and the one whose broken line passes closest to the most enemies wins
// (shorter dashes break ties, so stamina lasts for more dashes). The caller leaves out enemies the
// chain already strikes and leads moving ones to where they will be.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Random.h"

namespace dl::autoplay {

struct AimInput {
  Vec2 start;                 // where the dash begins
  float maxLength = 0;        // the longest drag allowed (stamina, window)
  std::vector<Vec2> targets;  // live enemies
  float hitRadius = 0.65f;    // an enemy this close to the line counts as struck
  int randomCandidates = 48;
  int lookAhead = 6;          // first dashes weighed with the best dash that could follow them
};

// reflect(from, dir, out) fills `out` with the broken line of a drag `dir` from `from`.
using ReflectFn = std::function<void(Vec2 from, Vec2 dir, std::vector<Vec2>& out)>;

// Distance from p to the broken line.
float distanceToLine(const std::vector<Vec2>& line, Vec2 p);

// The drag vector to use (zero when maxLength is too small for any dash); `hits`, when given, receives
// how many targets its line, and the best dash after it, pass.
Vec2 chooseDash(const AimInput& in, Random& rng, const ReflectFn& reflect, int* hits = nullptr);

}  // namespace dl::autoplay
