#pragma once
// A weighted draw over a list of items. Item k is chosen for a draw r in [sum of the weights before k,
// that sum + weight k), r uniform in [0, total): every item wins in proportion to its weight, and an
// item of weight 0 (or below, read as 0) is never chosen.
#include <any>
#include <cstdint>
#include <vector>

#include "engine/platform/Random.h"

namespace dl {

struct Weight {
  std::any obj;
  int weight = 0;
};

class WeightedRandom {
 public:
  // The generator is seeded from the process-wide generator, so a seeded run draws the same.
  explicit WeightedRandom(std::vector<Weight> weights = {});
  WeightedRandom(std::vector<Weight> weights, uint64_t seed);

  int totalNumberOfWeights = 0;
  std::vector<Weight> weights;
  Random random;

  void UpdateWeights(std::vector<Weight> newWeights);
  // The chosen item's index, or -1 when there is nothing to choose (no items, or all weights 0).
  int GetRandomIndex();
  // The item a draw r (0 <= r < total) chooses; -1 when r is out of range.
  int IndexForDraw(int r) const;
  // The chosen item's object as T; T{} when nothing is chosen, its obj is empty or of another type.
  template <typename T> T GetRandomObject() {
    int i = GetRandomIndex();
    if (i < 0) return T{};
    if (const T* v = std::any_cast<T>(&weights[static_cast<size_t>(i)].obj)) return *v;
    return T{};
  }
};

}  // namespace dl
