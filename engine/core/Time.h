#pragma once
#include <cstdint>

namespace dl {

// Frame timing. Scaled time follows timeScale (0 stops physics steps and scaled timers).
struct Time {
  float deltaTime = 0;           // scaled step of this frame
  float unscaledDeltaTime = 0;   // real step of this frame
  float fixedDeltaTime = 0.02f;  // physics step
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall runs at most this much scaled time
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;
  double fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace dl
