/*
 * Emits, moves and draws particles from one pool. Play starts a cycle and its burst; update then
 * calls simulate each frame, which ages the live particles before emitting new ones at the steady
 * rate through Emit. Two flags track the state: emitting_ means new particles are still due, while
 * playing_ also covers a one-shot cycle's last live particles. Play and Emit put the component on
 * the frame loop, and update takes it off once it is stopped and empty.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/ShapeDesc.h"

namespace dl {

namespace {
// Per engine: the seed of the next emitter without its own, so a seeded run repeats its particles.
struct ParticleSeeds {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Particles;
  uint32_t next = 0x9e3779b9u;
};
}

DL_REGISTER_TYPE(ParticleEmitter, WorldRenderer) {
  t.field("maxParticles", &ParticleEmitter::maxParticles).range(0, 10000);
  t.field("duration", &ParticleEmitter::duration);
  t.field("looping", &ParticleEmitter::looping);
  t.field("playOnEnable", &ParticleEmitter::playOnEnable);
  t.field("useUnscaledTime", &ParticleEmitter::useUnscaledTime);
  t.field("burstCount", &ParticleEmitter::burstCount).range(0, 10000);
  t.field("rateOverTime", &ParticleEmitter::rateOverTime).range(0, 10000);
  t.field("lifetime", &ParticleEmitter::lifetime);
  t.field("startSpeedMin", &ParticleEmitter::startSpeedMin);
  t.field("startSpeedMax", &ParticleEmitter::startSpeedMax);
  t.field("startSize", &ParticleEmitter::startSize);
  t.field("sizeStart", &ParticleEmitter::sizeStart);
  t.field("sizeEnd", &ParticleEmitter::sizeEnd);
  t.field("colorStart", &ParticleEmitter::colorStart);
  t.field("colorEnd", &ParticleEmitter::colorEnd);
  t.field("gravity", &ParticleEmitter::gravity);
  t.field("shapeRadius", &ParticleEmitter::shapeRadius);
  t.field("arc", &ParticleEmitter::arc);
  t.field("glow", &ParticleEmitter::glow);
  t.field("seed", &ParticleEmitter::seed);
  t.method("Play", &ParticleEmitter::Play);
  t.method("Stop", &ParticleEmitter::Stop);
  t.method("Clear", &ParticleEmitter::Clear);
  t.method("Emit", &ParticleEmitter::Emit);
}

void ParticleEmitter::onCreate() { reserve(); }

namespace {
uint32_t nextSeedOf(Engine& e) {
  auto& s = e.system<ParticleSeeds>();
  // Each call advances the shared state, so the order in which unseeded emitters ask decides which
  // seed each one gets.
  return s.next = s.next * 747796405u + 2891336453u;
}
}  // namespace

void ParticleEmitter::reserve() {
  // A zero rng_ means not seeded yet. The low bit set below keeps the seeded state from being
  // zero, so later calls leave the sequence running, and changing seed after this has no effect.
  if (rng_ == 0) {
    uint32_t s = seed ? seed : nextSeedOf(engine());
    rng_ = (static_cast<uint64_t>(s) << 1) | 1u;
  }
  maxParticles = std::max(0, maxParticles);
  // Emit stops at maxParticles, so its push_back stays within this capacity. A raised limit gets
  // its storage at the next Play or Emit.
  if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(maxParticles);
}

void ParticleEmitter::onEnable() {
  WorldRenderer::onEnable();
  if (playOnEnable) Play();
}

void ParticleEmitter::onDisable() {
  // Switched off, the burst is over: an effect kept in a pool must not bring back, when it is next
  // used, the particles it had (those of its first enable, emitted where the pool made it).
  Stop();
  Clear();
  WorldRenderer::onDisable();
}

float ParticleEmitter::random01() {
  // PCG-style step: small, fast and the same everywhere.
  rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
  uint32_t x = static_cast<uint32_t>(((rng_ >> 18) ^ rng_) >> 27);
  uint32_t rot = static_cast<uint32_t>(rng_ >> 59);
  // rot is 0 to 31. The mask turns the left shift for rot 0 into 0; a shift by 32 would be
  // undefined.
  x = (x >> rot) | (x << ((32 - rot) & 31));
  // The top 24 bits divided by 2^24 fit a float exactly, so the result reaches 0 but never 1.
  return (x >> 8) * (1.0f / 16777216.0f);
}

// Restarts the cycle from its beginning, even in the middle of one; particles already out stay
// alive.
void ParticleEmitter::Play() {
  reserve();
  setUpdating(true);
  playing_ = true;
  emitting_ = true;
  elapsed_ = 0;
  toEmit_ = 0;
  Emit(burstCount);
}

void ParticleEmitter::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Emit(int count) {
  reserve();
  // Needed when nothing is playing: without the frame update the new particles would neither move
  // nor die.
  setUpdating(true);
  const Entity* e = entityPtr();
  Vec2 origin = e ? e->position().xy() : Vec2{};
  // Angles run from +x, so an unrotated entity's up is 90 degrees.
  float up = e ? e->rotation() + 90.0f : 90.0f;
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(maxParticles); ++i) {
    Particle p;
    Vec2 offset;
    if (shapeRadius > 0) {
      // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
      // radius, and the inner half holds a quarter of the area. Changing the number or order of
      // these draws changes what a given seed produces.
      float a = random01() * 2 * kPi, r = shapeRadius * std::sqrt(random01());
      offset = {std::cos(a) * r, std::sin(a) * r};
    }
    // An arc of 60 on an unrotated entity gives directions from 60 up to 120 degrees.
    float dir = (up + (random01() - 0.5f) * arc) * kDeg2Rad;
    float speed = lerpf(startSpeedMin, startSpeedMax, random01());
    p.position = origin + offset;
    p.velocity = Vec2{std::cos(dir), std::sin(dir)} * speed;
    // The floor keeps age / lifetime from dividing by zero later.
    p.lifetime = lifetime > 1e-4f ? lifetime : 1e-4f;
    particles_.push_back(p);
  }
}

void ParticleEmitter::update() {
  simulate(useUnscaledTime ? time().unscaledDeltaTime : time().deltaTime);
  // Idle (stopped, every particle gone): off the frame loop until the next Play or Emit.
  if (!playing_ && particles_.empty()) setUpdating(false);
}

void ParticleEmitter::simulate(float dt) {
  if (dt <= 0) return;
  // Age and move; dead particles are swapped out (the pool's order does not matter).
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle takes the dead one's slot and i stays put, so the moved one is still
      // stepped in this pass.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) {
    if (particles_.empty()) playing_ = false;  // a one-shot cycle has played out
    return;
  }
  // A zero cycle would produce zero-length slices and the loop below would never use up step.
  float cycle = duration > 1e-4f ? duration : 1e-4f;
  float step = dt;
  while (step > 0) {
    // A step is cut at the cycle's end so the next burst falls in its place: at 0.9 of a 1 second
    // cycle, a step of 0.3 runs as 0.1, the burst, then 0.2.
    float slice = std::min(step, cycle - elapsed_);
    toEmit_ += slice * std::max(0.0f, rateOverTime);
    // The fraction is carried over: at 10 a second and steps of 0.016, each adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12. Particles a full pool drops are subtracted
    // too, so they are not made up later.
    int n = static_cast<int>(toEmit_);
    if (n > 0) { Emit(n); toEmit_ -= n; }
    elapsed_ += slice;
    step -= slice;
    // The small tolerance ends the cycle even when float sums fall just short of it.
    if (elapsed_ >= cycle - 1e-6f) {
      if (!looping) {
        emitting_ = false;
        // With particles still out, playing_ stays true until a later step finds the pool empty.
        if (particles_.empty()) playing_ = false;
        break;
      }
      elapsed_ = 0;
      Emit(burstCount);
    }
  }
}

Color ParticleEmitter::particleColor(size_t i) const {
  if (i >= particles_.size()) return {};
  return colorAtLife(particles_[i].age / particles_[i].lifetime);
}

float ParticleEmitter::particleSize(size_t i) const {
  if (i >= particles_.size()) return 0;
  return sizeAtLife(particles_[i].age / particles_[i].lifetime);
}

void ParticleEmitter::draw(Painter& p, const WorldView& view) {
  if (particles_.empty() || tint.a <= 0) return;
  // Halos first, all in one additive batch, then the discs.
  for (int layer = glow > 0 ? 0 : 1; layer < 2; ++layer) {
    for (size_t i = 0; i < particles_.size(); ++i) {
      float t = particles_[i].age / particles_[i].lifetime;
      Color c = colorAtLife(t) * tint;
      if (c.a <= 0.002f) continue;
      // Size is a diameter: 0.15 units at 50 pixels per unit gives a radius of 3.75 pixels.
      float r = sizeAtLife(t) * 0.5f * view.pixelsPerUnit;
      if (r <= 0.05f) continue;
      Vec2 s = view.toScreen(particles_[i].position);
      if (layer == 0) p.glowCircle(s, r, r * glow, c);
      else p.fillCircle(s, r, c);
    }
  }
}

}  // namespace dl
