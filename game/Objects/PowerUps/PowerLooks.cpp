/*
 * Shows, hides, spins and pulses one visual: start-up finds it and records its scale, and each
 * frame then works from that record.
 */
#include "game/Objects/PowerUps/PowerLooks.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/BoolVariable.h"

namespace dl {

void PowerLook::onStart() {
  if (!visual.get() && !entity().children().empty()) visual.reset(entity().children().front());
  if (Entity* v = visual.get()) {
    // The pulse is computed from this stored size, so the swing never builds on itself.
    baseScale_ = v->localScale();
    if (flag) v->setActive(flag->value);
  }
}

void PowerLook::update() {
  Entity* v = visual.get();
  if (!v) return;
  if (flag && v->activeSelf() != flag->value) v->setActive(flag->value);
  // A hidden visual also stops the clock, so the pulse resumes where it left off.
  if (!v->activeSelf()) return;
  // Real time: the look keeps moving while the world is slowed for planning.
  const float dt = time().unscaledDeltaTime;
  clock_ += dt;
  if (spinSpeed != 0) v->setLocalRotation(std::fmod(v->localRotation() + spinSpeed * dt, 360.0f));
  if (pulse != 0) {
    // With pulse 0.1 and pulseRate 2, k peaks at 1.1 after 0.125 s, a quarter of a swing.
    const float k = 1 + pulse * std::sin(clock_ * pulseRate * 6.2831853f);
    v->setLocalScale({baseScale_.x * k, baseScale_.y * k, baseScale_.z});
  }
}

DL_REGISTER_TYPE(PowerLook, Component) {
  t.field("flag", &PowerLook::flag);
  t.field("visual", &PowerLook::visual);
  t.field("spinSpeed", &PowerLook::spinSpeed);
  t.field("pulse", &PowerLook::pulse);
  t.field("pulseRate", &PowerLook::pulseRate);
}

}  // namespace dl
