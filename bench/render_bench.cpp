// One rendered frame, headless, onto the off-screen software target that screenshots use: 500 world
// shapes of every kind (half of them haloed), 50 plain rounded rectangles standing in for UI labels, and
// 5 dash polylines of 32 points. Reports the cost per frame and the triangles drawn.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"

namespace {

using namespace dl;

// Construction does all the setup, so frame() only has to step the engine. The RenderModule
// pointer is borrowed from the engine member and must not be used after it.
struct Scene {
  Engine engine;
  RenderModule* rm = nullptr;
  int uiPass = 0;

  Scene(bool glow, bool draw) {
    rm = &engine.addModule<RenderModule>();
    RenderSettings s;
    s.headless = true;
    rm->init(s);
    rm->setDrawHeadless(draw);
    auto& scene = engine.createScene("Bench");
    const ShapeKind kinds[] = {ShapeKind::Circle, ShapeKind::Rect, ShapeKind::RoundedRect, ShapeKind::Polygon,
                               ShapeKind::Arc, ShapeKind::Star, ShapeKind::Triangle};
    const Color colours[] = {Color::rgb(0x00e5ff), Color::rgb(0xff2d95), Color::rgb(0x9dff3a), Color::rgb(0xffb020)};
    for (int i = 0; i < 500; ++i) {
      Entity* e = scene.createEntity("Shape");
      // Twenty columns by 25 rows: i = 499 lands in column 19, row 24, so positions run from
      // (-4.8, -8.5) to (4.7, 8.3).
      e->setPosition({-4.8f + (i % 20) * 0.5f, -8.5f + (i / 20) * 0.7f, 0});
      e->setRotation(i * 13.0f);
      auto* r = e->addComponent<ShapeRenderer>();
      // Kinds cycle by 7 and colours by 4, which share no factor, so all 28 pairings occur.
      r->shape = kinds[i % 7];
      r->radius = 0.2f;
      r->size = {0.35f, 0.3f};
      r->fillColor = colours[i % 4].withAlpha(0.3f);
      r->outlineColor = colours[i % 4];
      r->outlineWidth = 0.04f;
      // Groups as (glow && even i): 250 shapes get a halo, or none when glow is off, while the
      // rest of the scene stays identical so the two runs can be compared.
      r->glowSpread = glow && i % 2 == 0 ? 0.12f : 0;
      r->order = i % 5;
      engine.place(*e);
    }
    for (int l = 0; l < 5; ++l) {
      Entity* e = scene.createEntity("Dash");
      auto* line = e->addComponent<LineRenderer>();
      std::vector<Vec2> pts(32);
      // Each line spans x from -4.5 to about 4.5 around its own height (-6, -3, 0, 3, 6); adding l
      // to the sine shifts the phase, so the five curves differ.
      for (int k = 0; k < 32; ++k) pts[k] = {-4.5f + k * 0.29f, -6 + l * 3 + std::sin(k * 0.7f + l) * 1.2f};
      line->setPositions(pts);
      line->tint = Color::rgb(0x00e5ff);
      line->glowSpread = glow ? 0.15f : 0;
      engine.place(*e);
    }
    // Label plates, as the UI pass would draw them.
    uiPass = Engine::current().system<RenderPasses>().add(1000, [](Painter& p) {
      for (int i = 0; i < 50; ++i) {
        // Five columns by ten rows; the last plate, i = 49, starts at (430, 830).
        RectF r{10.0f + (i % 5) * 105, 20.0f + (i / 5) * 90, 96, 40};
        p.fillRoundedRect(r, 10, Color::rgb(0x1a2140, 0.85f));
        p.strokeRoundedRect(r, 10, 2, Color::rgb(0x3a6bff));
      }
    });
  }
  // A destructor body runs before the members are destroyed, so the engine member still exists
  // while the pass is removed.
  ~Scene() { Engine::current().system<RenderPasses>().remove(uiPass); }
};

void frame(benchmark::State& state, bool glow, bool draw) {
  log::setQuiet(true);
  Scene s(glow, draw);
  s.engine.runFrame(1 / 60.f);  // warm-up: pools, batches, the off-screen target
  // Taken after the warm-up frame so that its triangles are left out; the counter below divides
  // only the growth during the timed loop by the iteration count.
  size_t tris0 = s.rm->painter().trianglesSubmitted();
  for (auto _ : state) s.engine.runFrame(1 / 60.f);
  double frames = static_cast<double>(state.iterations());
  state.counters["triangles/frame"] = (s.rm->painter().trianglesSubmitted() - tris0) / frames;
}

void BM_RenderFrame(benchmark::State& st) { frame(st, true, true); }
void BM_RenderFrameNoGlow(benchmark::State& st) { frame(st, false, true); }
// Same glowing scene with drawing switched off, so the gap to BM_RenderFrame is what drawing adds.
void BM_HeadlessFrameSkipped(benchmark::State& st) { frame(st, true, false); }

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameNoGlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessFrameSkipped)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
