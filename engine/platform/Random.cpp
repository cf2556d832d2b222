#include "engine/platform/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace dl {

void Random::seed(uint64_t seed, uint64_t stream) {
  // The reference PCG32 seeding: the stream picks one of 2^63 sequences, the seed a position on it.
  seed_ = seed;
  state_ = 0;
  inc_ = (stream << 1u) | 1u;
  nextU32();
  state_ += seed;
  nextU32();
}

uint32_t Random::nextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  auto rot = uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint64_t Random::nextU64() {
  uint64_t hi = nextU32();
  return (hi << 32) | nextU32();
}

uint32_t Random::below(uint32_t bound) {
  if (bound == 0) return 0;
  // Lemire's multiply-and-reject: no modulo bias, usually one draw.
  uint64_t m = uint64_t(nextU32()) * bound;
  auto low = uint32_t(m);
  if (low < bound) {
    uint32_t threshold = uint32_t(-bound) % bound;
    while (low < threshold) {
      m = uint64_t(nextU32()) * bound;
      low = uint32_t(m);
    }
  }
  return uint32_t(m >> 32);
}

float Random::value01() { return float(nextU32() >> 8) * (1.0f / 16777215.0f); }

float Random::range(float min, float max) {
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  float v = min + (max - min) * value01();
  // Rounding in the line above may step a hair outside; keep the promise of the range.
  return v < lo ? lo : (v > hi ? hi : v);
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = uint64_t(int64_t(maxExclusive) - int64_t(min));  // at most 2^32 - 1
  return int(int64_t(min) + int64_t(below(uint32_t(span))));
}

bool Random::chance(float p) {
  if (!(p > 0)) return false;
  if (p >= 1) return true;
  return float(nextU32() >> 8) * (1.0f / 16777216.0f) < p;
}

Vec2 Random::insideUnitCircle() {
  // Rejection from the square: exact uniformity and no trigonometry, whose last bits vary by libm.
  for (;;) {
    Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.sqrLength() <= 1.0f) return p;
  }
}

Vec2 Random::onUnitCircle() {
  for (;;) {
    Vec2 p = insideUnitCircle();
    float sq = p.sqrLength();
    if (sq > 1e-6f) return p / std::sqrt(sq);
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.sqrLength() <= 1.0f) return p;
  }
}

uint64_t entropySeed() {
  std::random_device rd;
  uint64_t s = (uint64_t(rd()) << 32) ^ rd();
  return s ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace dl
