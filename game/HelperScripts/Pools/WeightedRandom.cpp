/*
 * Keeps the sum of the weights in step with the list, draws a number below it and walks the
 * running sums to the item hit.
 */
#include "game/HelperScripts/Pools/WeightedRandom.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dl {

WeightedRandom::WeightedRandom(std::vector<Weight> w) : random(Engine::current().system<Random>().nextU64()) { UpdateWeights(std::move(w)); }

WeightedRandom::WeightedRandom(std::vector<Weight> w, uint64_t seed) : random(seed) { UpdateWeights(std::move(w)); }

void WeightedRandom::UpdateWeights(std::vector<Weight> newWeights) {
  weights = std::move(newWeights);
  // Summed in 64 bits, so large weights cannot overflow before the total is capped at INT32_MAX.
  int64_t total = 0;
  for (auto& w : weights) total += w.weight > 0 ? w.weight : 0;
  totalNumberOfWeights = total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

// Weights {2, 0, 3} total 5: draws 0 and 1 give index 0, draws 2 to 4 give index 2.
int WeightedRandom::IndexForDraw(int r) const {
  if (r < 0 || r >= totalNumberOfWeights) return -1;
  int64_t upTo = 0;
  for (size_t k = 0; k < weights.size(); ++k) {
    upTo += weights[k].weight > 0 ? weights[k].weight : 0;
    if (r < upTo) return static_cast<int>(k);
  }
  return -1;
}

int WeightedRandom::GetRandomIndex() {
  if (weights.empty()) return -1;
  if (totalNumberOfWeights <= 0) {
    log::warn("WeightedRandom: every weight is 0, nothing to choose");
    return -1;
  }
  int r = static_cast<int>(random.below(static_cast<uint32_t>(totalNumberOfWeights)));
  return IndexForDraw(r);
}

}  // namespace dl
