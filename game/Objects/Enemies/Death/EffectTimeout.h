#pragma once
// Ends a short-lived effect (an explosion, a score pop-up, a crash effect) `lifetime` seconds after it
// was enabled: a pooled copy (one with SendToPool) goes back to its pool, any other is destroyed.
// The clock restarts every time the entity is enabled, so pooled copies can be used again.
#include "engine/core/Component.h"

namespace dl {

class EffectTimeout : public Component {
 public:
  float lifetime = 1;            // seconds
  bool useUnscaledTime = false;  // crash effects keep their pace while the world slows
  float elapsed = 0;

  void Release();

 protected:
  void onEnable() override { elapsed = 0; }
  void update() override;
};

// Floats its entity up at `riseSpeed` units a second and fades every world renderer on it and below it
// from full to nothing over `fadeTime`, restarting each time it is enabled (score pop-ups).
class RiseAndFade : public Component {
 public:
  float riseSpeed = 0.8f;
  float fadeTime = 0.8f;
  float elapsed = 0;

 protected:
  void onEnable() override;
  void update() override;

 private:
  void setAlpha(float a);
};

}  // namespace dl
