// Engine core costs: an otherwise empty frame carrying 1,000 components that read one shared value
// asset and write another (the game's usual data flow), and a channel-like callback list invoke.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Asset.h"

namespace {

class SharedFloat : public dl::Asset {
 public:
  float value = 1;
};

class Follower : public dl::Component {
 public:
  SharedFloat* in = nullptr;
  SharedFloat* out = nullptr;
  float acc = 0;

 protected:
  void update() override {
    acc += in->value * time().deltaTime;
    out->value = acc;
  }
};

void frameWith(benchmark::State& state, int count) {
  dl::log::setQuiet(true);
  dl::Engine engine;
  dl::Scene& scene = engine.createScene("Bench");
  auto speed = std::make_shared<SharedFloat>();
  auto result = std::make_shared<SharedFloat>();
  for (int i = 0; i < count; ++i) {
    dl::Entity* e = scene.createEntity("E");
    auto* f = e->addComponent<Follower>();
    f->in = speed.get();
    f->out = result.get();
    engine.place(*e);
  }
  engine.runFrame(1 / 60.f);  // first-run hooks out of the way
  for (auto _ : state) {
    engine.runFrame(1 / 60.f);
    benchmark::DoNotOptimize(result->value);
  }
  if (count > 0) {
    // Time per component update (the whole frame divided by the components in it).
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}

void BM_EmptyFrame(benchmark::State& state) { frameWith(state, 0); }
BENCHMARK(BM_EmptyFrame);

void BM_Frame1000Components(benchmark::State& state) { frameWith(state, 1000); }
BENCHMARK(BM_Frame1000Components);

// An event channel's code callback list: 100 listeners, each guarded by its owner's lifetime token.
void BM_CallbackInvoke100(benchmark::State& state) {
  dl::CallbackList<int> list;
  std::vector<std::shared_ptr<int>> owners;
  long long sum = 0;
  for (int i = 0; i < 100; ++i) {
    owners.push_back(std::make_shared<int>(i));
    list.addPersistent([&sum](int v) { sum += v; }, owners.back().get(), 0, owners.back());
  }
  int arg = 0;
  for (auto _ : state) {
    list.invoke(++arg);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["per_listener"] =
      benchmark::Counter(100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CallbackInvoke100);

}  // namespace

BENCHMARK_MAIN();
