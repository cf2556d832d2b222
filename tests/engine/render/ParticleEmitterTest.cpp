// Particle emitters: burst and steady counts, colour and size over life at known ages, one-shot
// cycles ending, Stop, the pool limit and seeded repeatability.
#include <gtest/gtest.h>

#include "RecordingPainter.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/ParticleEmitter.h"

namespace {

// Shared engine and scene for the emitter tests. The engine must be declared before the scene,
// whose initializer calls it.
struct ParticleFixture : ::testing::Test {
  dl::Engine engine;
  dl::Scene& scene = engine.createScene("Fx");

  // Applies the settings before placing the entity, because a burst comes out on placement: tests
  // find its particles before running a frame. The seed is set first so that setup may override
  // it. Setup is a plain function pointer, so only lambdas without captures fit.
  dl::ParticleEmitter* make(void (*setup)(dl::ParticleEmitter&)) {
    dl::Entity* e = scene.createEntity("Fx");
    auto* p = e->addComponent<dl::ParticleEmitter>();
    p->seed = 7;
    setup(*p);
    engine.place(*e);
    return p;
  }
  // The default step of 0.125 s is exact in binary, so ages add up to exactly 0.25, 0.5 and 1 s
  // with no rounding drift.
  void frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i) engine.runFrame(dt);
  }
};

TEST_F(ParticleFixture, CountsFromBurstsAndRate) {
  struct Case {
    const char* name;
    int burst;
    float rate;
    bool looping;
    float duration;
    int frames;  // of 0.125 s
    size_t expected;
  } cases[] = {
      {"burst only", 20, 0, false, 1, 1, 20},
      {"rate only", 0, 8, true, 10, 8, 8},          // 8 a second for 1 s
      {"burst and rate", 5, 16, true, 10, 4, 5 + 8},
      {"looping re-bursts", 3, 0, true, 0.5f, 4, 6},  // cycles start at 0 and 0.5 s
      {"one-shot stops emitting", 0, 8, false, 0.5f, 8, 4},
  };
  for (const Case& c : cases) {
    // An engine per row keeps one row's time and particles out of the next.
    dl::Engine local;
    dl::Entity* e = local.createScene("S").createEntity("E");
    auto* p = e->addComponent<dl::ParticleEmitter>();
    p->burstCount = c.burst;
    p->rateOverTime = c.rate;
    p->looping = c.looping;
    p->duration = c.duration;
    // Outlasts the longest row, 8 frames or 1 s, so the live count equals the number emitted.
    p->lifetime = 100;
    local.place(*e);
    for (int i = 0; i < c.frames; ++i) local.runFrame(0.125f);
    EXPECT_EQ(p->particleCount(), c.expected) << c.name;
  }
}

TEST_F(ParticleFixture, ColourAndSizeFollowLife) {
  auto* p = make([](dl::ParticleEmitter& p) {
    p.burstCount = 4;
    p.rateOverTime = 0;
    p.looping = false;
    p.lifetime = 1;
    p.startSize = 0.4f;
    p.sizeStart = 1;
    p.sizeEnd = 0.5f;
    p.colorStart = {1, 0, 0, 1};
    p.colorEnd = {0, 0, 1, 0};
  });
  ASSERT_EQ(p->particleCount(), 4u);
  EXPECT_EQ(p->particleColor(0), (dl::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(p->particleSize(0), 0.4f);
  frames(2);  // 0.25 s
  // At a quarter of its life red has dropped to 0.75 and blue risen to 0.25. The size factor is 1
  // + (0.5 - 1) * 0.25 = 0.875.
  EXPECT_EQ(p->particleColor(0), (dl::Color{0.75f, 0, 0.25f, 0.75f}));
  EXPECT_FLOAT_EQ(p->particleSize(0), 0.4f * 0.875f);
  frames(2);  // 0.5 s
  EXPECT_EQ(p->particleColor(3), (dl::Color{0.5f, 0, 0.5f, 0.5f}));
  // Halfway the factor is 0.75, and 0.4 * 0.75 = 0.3.
  EXPECT_FLOAT_EQ(p->particleSize(3), 0.3f);
  EXPECT_TRUE(p->isPlaying());
  frames(4);  // 1 s: every particle has lived its life
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleFixture, StopEndsEmissionButLetsParticlesLive) {
  auto* p = make([](dl::ParticleEmitter& p) {
    p.rateOverTime = 8;
    p.lifetime = 10;
  });
  frames(4);
  EXPECT_EQ(p->particleCount(), 4u);
  p->Stop();
  // Turns false at once although four particles are still alive.
  EXPECT_FALSE(p->isPlaying());
  frames(4);
  EXPECT_EQ(p->particleCount(), 4u);
  // Emission resumes without making up for the stopped time: 0.5 s at 8 a second adds 4 to the 4
  // survivors.
  p->Play();
  frames(4);
  EXPECT_EQ(p->particleCount(), 8u);
}

TEST_F(ParticleFixture, PoolLimitDropsTheExcess) {
  auto* p = make([](dl::ParticleEmitter& p) {
    p.maxParticles = 10;
    // Fifteen of these find no room and are dropped; the pool does not grow.
    p.burstCount = 25;
    p.lifetime = 10;
  });
  EXPECT_EQ(p->particleCount(), 10u);
  // A reallocation during the extra Emit or the following second would change this address.
  const auto* storage = p->particles().data();
  p->Emit(5);
  frames(8);
  EXPECT_EQ(p->particleCount(), 10u);
  EXPECT_EQ(p->particles().data(), storage);  // the pool was never reallocated
}

TEST_F(ParticleFixture, TheSameSeedGivesTheSameParticles) {
  auto setup = [](dl::ParticleEmitter& p) {
    p.burstCount = 6;
    p.startSpeedMin = 0.5f;
    p.startSpeedMax = 3;
    p.shapeRadius = 0.3f;
    p.gravity = {0, -9.8f};
  };
  // Both emitters get seed 7 from make() and are placed before any frame runs, so their particles
  // have equal ages and can be compared exactly.
  auto* a = make(setup);
  auto* b = make(setup);
  frames(3);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (size_t i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
  // Different particles within one burst.
  EXPECT_NE(a->particles()[0].position, a->particles()[1].position);
}

TEST_F(ParticleFixture, DrawsEveryLiveParticleAsADisc) {
  auto* p = make([](dl::ParticleEmitter& p) {
    p.burstCount = 3;
    p.rateOverTime = 0;
    // Without speed the particles stay where they spawned, so the drawn position is predictable.
    p.startSpeedMin = p.startSpeedMax = 0;
    p.glow = 1.5f;
  });
  dltest::RecordingPainter painter;
  dl::WorldRenderer::drawAll(painter);
  // All glows come before all fills, which makes calls[3] the first filled disc.
  EXPECT_EQ(painter.ops(), (std::vector<std::string>{"glowCircle", "glowCircle", "glowCircle", "fillCircle",
                                                     "fillCircle", "fillCircle"}));
  EXPECT_NEAR(painter.calls[3].at.x, 270, 1e-3f);
  // startSize is a diameter: half of it, at 50 pixels per unit, is the radius passed to the
  // painter.
  EXPECT_NEAR(painter.calls[3].size, p->startSize * 0.5f * 50, 1e-3f);
}

}  // namespace
