#pragma once
// Start-up timing (`dashline --bench startup`): the game starts as usual, in a window or headless, and
// this module watches each drawn frame for the main menu's first interactive one: the menu scene open
// and a press on its Play button reaching the button (no loading screen or fade cover above it, the
// button interactable). It then prints the time since the process started and ends the run.
//
// "Since the process started": DL_LAUNCH_NS (nanoseconds of the realtime clock, set by the launching
// script just before exec) when given, else the kernel's start time of the process (10 ms steps).
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"

namespace dl::bench {

class StartupProbe : public EngineModule {
 public:
  explicit StartupProbe(std::string buttonPath = "Canvas/Play") : buttonPath_(std::move(buttonPath)) {}
  void attach(Engine& engine) override;

  bool reached() const { return reached_; }
  double millisecondsToInteractive() const { return ms_; }
  long framesToInteractive() const { return frames_; }
  // Milliseconds since the process started, now.
  static double sinceLaunchMs();
  // Printed at the end of the run: what was reached, when, and the boot's own marks.
  void print(double bootDoneMs) const;

 private:
  void check(Engine& engine);

  std::string buttonPath_;
  bool reached_ = false;
  double ms_ = 0, firstFrameMs_ = -1, menuMs_ = -1;
  long frames_ = 0, menuFrame_ = -1;
};

}  // namespace dl::bench
