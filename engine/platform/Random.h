#pragma once
// Seeded random numbers with the same sequence on every platform and standard library: a PCG32
// generator (64-bit state, 32-bit output) written here rather than std::mt19937 + distributions,
// whose results differ between standard libraries.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Systems.h"

namespace dl {

class Random {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Random;  // an engine's own: engine.system<Random>()
  static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

  explicit Random(uint64_t seed = 0x5eed, uint64_t stream = kDefaultStream) { this->seed(seed, stream); }
  // Restarts the sequence; the same (seed, stream) always gives the same sequence.
  void seed(uint64_t seed, uint64_t stream = kDefaultStream);
  uint64_t seedValue() const { return seed_; }

  uint32_t nextU32();
  uint64_t nextU64();
  // Uniform integer in [0, bound); 0 when bound is 0. Unbiased.
  uint32_t below(uint32_t bound);

  // Uniform float in [0, 1], both ends included (24-bit resolution).
  float value01();
  // Uniform float between min and max, both included; min > max is allowed (the range is then [max, min]).
  float range(float min, float max);
  // Uniform integer in [min, maxExclusive); returns min when maxExclusive <= min.
  int range(int min, int maxExclusive);
  // True with probability p (p <= 0 never, p >= 1 always).
  bool chance(float p);

  Vec2 insideUnitCircle();  // uniform over the disc of radius 1
  Vec2 onUnitCircle();      // uniform direction, length 1
  Vec3 insideUnitSphere();  // uniform over the ball of radius 1

 private:
  uint64_t state_ = 0, inc_ = 1, seed_ = 0;
};

// An engine's generator (engine.system<Random>()) is the one game code uses; the application seeds it
// from `--seed`, or from `entropySeed()` when no seed is given.
// A seed from std::random_device mixed with the system time, for runs without a fixed seed.
uint64_t entropySeed();

}  // namespace dl
