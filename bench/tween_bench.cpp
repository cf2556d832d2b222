// Cost of one tween-engine update with 1,000 concurrent tweens (float values and world moves), and of
// creating and finishing tweens through the pool.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

namespace {

// Keeps each property in a plain field, with world and local position independent of each other,
// so the target adds little beyond the virtual calls to the measured time.
struct BenchTransform : dl::ITweenTransform {
  dl::Vec3 pos, local, scl{1, 1, 1};
  float rot = 0;
  dl::Vec3 tweenLocalPosition() const override { return local; }
  void setTweenLocalPosition(dl::Vec3 p) override { local = p; }
  dl::Vec3 tweenPosition() const override { return pos; }
  void setTweenPosition(dl::Vec3 p) override { pos = p; }
  dl::Vec3 tweenLocalScale() const override { return scl; }
  void setTweenLocalScale(dl::Vec3 s) override { scl = s; }
  float tweenRotationZ() const override { return rot; }
  void setTweenRotationZ(float d) override { rot = d; }
};

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

void BM_UpdateFloatTweens(benchmark::State& state) {
  dl::TweenEngine engine;
  // Sized once and never resized: the tweens capture raw pointers to the elements, and a
  // reallocation would leave them dangling.
  std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    // Durations step from 2.0 s to 2.999 s, which spreads the first turning points over about 60
    // frames instead of putting them all in one.
    engine.to([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f + i * 0.001f)
        .setLoops(-1, dl::LoopType::Yoyo)
        .setEase(dl::Ease::InOutSine);
  }
  // One update outside the timed loop, so first-update work is not measured.
  engine.update(kFrame, kFrame);
  for (auto _ : state) {
    engine.update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  // Counts one item per tween per update, so the reported rate is tween updates per second.
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_UpdateFloatTweens);

void BM_UpdateMoveTweens(benchmark::State& state) {
  dl::TweenEngine engine;
  std::vector<std::shared_ptr<BenchTransform>> targets;
  for (int i = 0; i < kTweens; ++i) {
    // The vector owns the transforms through shared_ptr, so its growth moves the pointers but not
    // the objects.
    targets.push_back(std::make_shared<BenchTransform>());
    engine.move(targets.back(), {float(i), 5, 0}, 1.5f + i * 0.001f).setLoops(-1, dl::LoopType::Yoyo);
  }
  engine.update(kFrame, kFrame);
  for (auto _ : state) {
    engine.update(kFrame, kFrame);
    benchmark::DoNotOptimize(targets.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_UpdateMoveTweens);

// Steady churn: every frame 50 short tweens end and 50 new ones start, all from the pool.
void BM_CreateAndFinishPooled(benchmark::State& state) {
  dl::TweenEngine engine;
  auto target = std::make_shared<BenchTransform>();
  for (auto _ : state) {
    // Half a frame long, about 8.3 ms, so the single 16.7 ms update below carries each tween past
    // its end. All 50 share one target.
    for (int i = 0; i < 50; ++i) engine.move(target, {1, 1, 0}, kFrame * 0.5f);
    engine.update(kFrame, kFrame);
  }
  state.counters["pool"] = static_cast<double>(engine.pooledCount());
}
BENCHMARK(BM_CreateAndFinishPooled);

}  // namespace

BENCHMARK_MAIN();
