#pragma once
// Particles in world space: bursts and a steady rate, colour and size changing over each particle's
// life, gravity, emission from a circle around the entity. The pool is sized once (maxParticles);
// emitting and updating allocate nothing. Each emitter draws from its own seeded generator, so a run
// with the same seed and the same frames looks the same.
//
// Play() starts a cycle of `duration` seconds: the burst, then `rateOverTime` particles a second. A
// looping emitter starts the next cycle (with its burst) when one ends; a one-shot one stops emitting
// and is no longer playing once its last particle is gone. Stop() stops emitting at once; the particles
// already out live their lives.
#include <cstdint>
#include <vector>

#include "engine/render/WorldRenderer.h"

namespace dl {

class ParticleEmitter : public WorldRenderer {
 public:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
  };

  int maxParticles = 256;
  float duration = 1;          // seconds per cycle
  bool looping = true;
  bool playOnEnable = true;
  bool useUnscaledTime = false;
  int burstCount = 0;          // emitted at the start of each cycle
  float rateOverTime = 10;     // particles per second
  float lifetime = 1;          // seconds
  float startSpeedMin = 1;     // world units per second
  float startSpeedMax = 2;
  float startSize = 0.15f;     // diameter, world units
  float sizeStart = 1;         // size multiplier at birth ...
  float sizeEnd = 0;           // ... and at death
  Color colorStart{1, 1, 1, 1};
  Color colorEnd{1, 1, 1, 0};
  Vec2 gravity;                // world units per second squared
  float shapeRadius = 0;       // particles start anywhere in this circle around the entity
  float arc = 360;             // directions, degrees, centred on the entity's up
  float glow = 0;              // halo spread as a multiple of each particle's size; 0: none
  uint32_t seed = 0;           // 0: a fresh seed per emitter, in creation order

  void Play();
  void Stop();
  void Clear();                // removes every live particle
  void Emit(int count);        // emits now, whether playing or not; beyond the pool's size they are dropped

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Colour (before the tint) and diameter of a live particle now.
  Color particleColor(size_t i) const;
  float particleSize(size_t i) const;
  Color colorAtLife(float t01) const { return Color::lerp(colorStart, colorEnd, clamp01(t01)); }
  float sizeAtLife(float t01) const { return startSize * lerpf(sizeStart, sizeEnd, clamp01(t01)); }

  // Steps the simulation by dt seconds (the frame update calls it; tools may too).
  void simulate(float dt);
  void draw(Painter& p, const WorldView& view) override;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  float random01();
  void reserve();

  std::vector<Particle> particles_;
  uint64_t rng_ = 0;
  float elapsed_ = 0;
  float toEmit_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace dl
