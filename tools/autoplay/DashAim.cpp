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

namespace {

std::vector<Vec2> candidatesFrom(Vec2 start, std::vector<Vec2> targets, float maxLength, int randomCount, Random& rng) {
  std::vector<Vec2> candidates;
  // Toward each enemy (nearest first, a bounded number), a little past it so the strike lands.
  std::sort(targets.begin(), targets.end(), [&](Vec2 a, Vec2 b) { return (a - start).length() < (b - start).length(); });
  if (targets.size() > 24) targets.resize(24);
  for (Vec2 t : targets) {
    Vec2 d = t - start;
    float len = d.length();
    if (len < 1e-3f) continue;
    float want = std::min(maxLength, len + 1.0f);
    candidates.push_back(d * (want / len));
    // The same heading run out to the whole length reaches whatever lies beyond (or after a bounce).
    if (maxLength > want + 0.5f) candidates.push_back(d * (maxLength / len));
  }
  // Toward the middle of each pair of near targets: the bent line often passes both.
  for (size_t i = 0; i < targets.size() && i < 8; ++i)
    for (size_t j = i + 1; j < targets.size() && j < 8; ++j) {
      Vec2 mid = (targets[i] + targets[j]) * 0.5f - start;
      float len = mid.length();
      if (len > 1e-3f) candidates.push_back(mid * (std::min(maxLength, len + 1.5f) / len));
    }
  for (int i = 0; i < randomCount; ++i) {
    Vec2 u = rng.onUnitCircle();
    candidates.push_back(u * (maxLength * rng.range(0.35f, 1.0f)));
  }
  return candidates;
}

struct Scored {
  Vec2 drag;
  std::vector<Vec2> line;
  std::vector<bool> struck;  // per target
  int hits = 0;
  float score = 0;
};

Scored judge(Vec2 from, Vec2 drag, const std::vector<Vec2>& targets, const std::vector<bool>* alreadyStruck,
             float hitRadius, const ReflectFn& reflect) {
  Scored s;
  s.drag = drag;
  reflect(from, drag, s.line);
  s.struck.assign(targets.size(), false);
  for (size_t i = 0; i < targets.size(); ++i) {
    if (alreadyStruck && (*alreadyStruck)[i]) continue;
    if (distanceToLine(s.line, targets[i]) < hitRadius) {
      s.struck[i] = true;
      ++s.hits;
    }
  }
  s.score = static_cast<float>(s.hits) - 0.01f * drag.length();  // ties: keep stamina for more dashes
  return s;
}

}  // namespace

Vec2 chooseDash(const AimInput& in, Random& rng, const ReflectFn& reflect, int* hits) {
  if (hits) *hits = 0;
  if (in.maxLength < 0.2f) return {};
  std::vector<Scored> first;
  for (Vec2 c : candidatesFrom(in.start, in.targets, in.maxLength, in.randomCandidates, rng))
    first.push_back(judge(in.start, c, in.targets, nullptr, in.hitRadius, reflect));
  if (first.empty()) return {};
  // The few best first dashes are weighed with the best dash that could follow each (from where it
  // ends, with the stamina left, at the enemies it leaves): a chain of strikes beats one lucky line.
  std::sort(first.begin(), first.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
  const size_t depth = std::min<size_t>(first.size(), static_cast<size_t>(in.lookAhead));
  const Scored* best = &first.front();
  float bestTotal = first.front().score;
  int bestHits = first.front().hits;
  for (size_t k = 0; k < depth; ++k) {
    const Scored& a = first[k];
    const float left = in.maxLength - a.drag.length();
    float follow = 0;
    int followHits = 0;
    if (left >= 1.0f && !a.line.empty()) {
      const Vec2 from = a.line.back();
      std::vector<Vec2> rest;
      for (size_t i = 0; i < in.targets.size(); ++i)
        if (!a.struck[i]) rest.push_back(in.targets[i]);
      for (Vec2 c : candidatesFrom(from, rest, left, in.randomCandidates / 4, rng)) {
        Scored b = judge(from, c, in.targets, &a.struck, in.hitRadius, reflect);
        if (b.hits > followHits) {
          followHits = b.hits;
          follow = static_cast<float>(b.hits);
        }
        if (static_cast<size_t>(followHits) == rest.size()) break;  // none can strike more
      }
    }
    const float total = a.score + 0.8f * follow;
    if (total > bestTotal) {
      bestTotal = total;
      best = &a;
      bestHits = a.hits + followHits;
    }
  }
  if (hits) *hits = bestHits;
  return best->drag;
}

}  // namespace dl::autoplay
