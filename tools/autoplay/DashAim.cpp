#include "tools/autoplay/DashAim.h"

#include <algorithm>
#include <cmath>

namespace dl::autoplay {

float distanceToLine(const std::vector<Vec2>& line, Vec2 p) {
  if (line.empty()) return 1e9f;
  float best = (p - line.front()).length();
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    Vec2 a = line[i], ab = line[i + 1] - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, (p - (a + ab * t)).length());
  }
  return best;
}

Vec2 chooseDash(const AimInput& in, Random& rng, const ReflectFn& reflect, int* hits) {
  if (hits) *hits = 0;
  if (in.maxLength < 0.2f) return {};
  std::vector<Vec2> candidates;
  // Toward each enemy (nearest first, a bounded number), a little past it so the strike lands.
  std::vector<Vec2> targets = in.targets;
  std::sort(targets.begin(), targets.end(), [&](Vec2 a, Vec2 b) {
    return (a - in.start).length() < (b - in.start).length();
  });
  if (targets.size() > 24) targets.resize(24);
  for (Vec2 t : targets) {
    Vec2 d = t - in.start;
    float len = d.length();
    if (len < 1e-3f) continue;
    float want = std::min(in.maxLength, len + 1.0f);
    candidates.push_back(d * (want / len));
    // The same heading run out to the whole length reaches whatever lies beyond (or after a bounce).
    if (in.maxLength > want + 0.5f) candidates.push_back(d * (in.maxLength / len));
  }
  // Toward the middle of each pair of near targets: the bent line often passes both.
  for (size_t i = 0; i < targets.size() && i < 8; ++i)
    for (size_t j = i + 1; j < targets.size() && j < 8; ++j) {
      Vec2 mid = (targets[i] + targets[j]) * 0.5f - in.start;
      float len = mid.length();
      if (len > 1e-3f) candidates.push_back(mid * (std::min(in.maxLength, len + 1.5f) / len));
    }
  for (int i = 0; i < in.randomCandidates; ++i) {
    Vec2 u = rng.onUnitCircle();
    candidates.push_back(u * (in.maxLength * rng.range(0.35f, 1.0f)));
  }
  Vec2 best{};
  float bestScore = -1e9f;
  std::vector<Vec2> line;
  for (Vec2 c : candidates) {
    reflect(c, line);
    int struck = 0;
    for (Vec2 t : in.targets)
      if (distanceToLine(line, t) < in.hitRadius) ++struck;
    const float score = static_cast<float>(struck) - 0.01f * c.length();  // ties: keep stamina for more dashes
    if (score > bestScore) {
      bestScore = score;
      best = c;
      if (hits) *hits = struck;
    }
  }
  return best;
}

}  // namespace dl::autoplay
