#pragma once
// Puts the audio device on the frame: music fades and the null device's clock follow real time in the
// Audio stage, so they go on while the game is paused.
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace dl {

class AudioModule : public EngineModule {
 public:
  void attach(Engine& engine) override {
    engine.addStage(Stage::Audio, "audio", [](Engine& e) {
      if (auto* a = e.findSystem<AudioDevice>()) a->update(e.time().unscaledDeltaTime);
    });
  }
};

}  // namespace dl
