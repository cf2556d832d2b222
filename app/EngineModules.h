#pragma once
// Glue modules that put engine services on the frame loop's stages.
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/audio/AudioDevice.h"

namespace dl::app {

// Tweens advance after the routines, by the frame's scaled and unscaled steps.
class TweenModule : public EngineModule {
 public:
  void onTweens(Engine&, float scaledDt, float unscaledDt) override { tweens().update(scaledDt, unscaledDt); }
};

// Music fades and the null device's clock follow real time, so they go on while the game is paused.
class AudioModule : public EngineModule {
 public:
  void onTweens(Engine& e, float, float) override {
    if (auto* a = audioDevice()) a->update(e.time().unscaledDeltaTime);
  }
};

}  // namespace dl::app
