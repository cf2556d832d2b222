#pragma once
// Puts the tween engine on the frame: tweens advance in the Tweens stage, after the routines, by the
// frame's scaled and unscaled steps.
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"

namespace dl {

class TweenModule : public EngineModule {
 public:
  void attach(Engine& engine) override {
    engine.addStage(Stage::Tweens, "tweens", [](Engine& e) { e.system<TweenEngine>().update(e.time().deltaTime, e.time().unscaledDeltaTime); });
  }
};

}  // namespace dl
