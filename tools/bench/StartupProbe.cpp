/*
 * Times the start-up by testing, after drawn frames, whether a press on one menu button would
 * reach it, and asks the engine to quit once it would. attach hooks check into the render stage;
 * check fills in the marks as the start-up advances, and print reports them after the run.
 */
#include "engine/core/Engine.h"
#include "tools/bench/StartupProbe.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace dl::bench {
namespace {

double clockMs(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The process's start on the boot-time clock, from /proc/self/stat (field 22, in clock ticks).
double kernelStartMs() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  // Steps over the bracket and the space behind it, so the first word read is field 3, where the
  // loop starts counting.
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  // For example, 250000 ticks at 100 ticks a second give 2500000 ms.
  for (int i = 3; i <= 22 && fields >> f; ++i)
    if (i == 22) return double(std::strtoull(f.c_str(), nullptr, 10)) * 1e3 / double(sysconf(_SC_CLK_TCK));
  return -1;
}

}  // namespace

// Both branches subtract on one clock, realtime from realtime or boot time from boot time, as
// mixing them would give meaningless spans. Returns -1 when the start cannot be read.
double StartupProbe::sinceLaunchMs() {
  if (const char* ns = std::getenv("DL_LAUNCH_NS"); ns && *ns)
    return clockMs(CLOCK_REALTIME) - double(std::strtoull(ns, nullptr, 10)) * 1e-6;
  const double start = kernelStartMs();
  return start < 0 ? -1 : clockMs(CLOCK_BOOTTIME) - start;
}

void StartupProbe::attach(Engine& engine) {
  // After the frame was drawn: what the player sees now is what a press would meet.
  engine.addStage(Stage::Render, "startup-probe", [this](Engine& e) { check(e); });
}

// A mark of -1 is still unset, so each is written once, even if the button is hidden again later.
void StartupProbe::check(Engine& engine) {
  if (reached_) return;
  ++frames_;
  if (firstFrameMs_ < 0) firstFrameMs_ = sinceLaunchMs();
  Entity* button = engine.findByPath(buttonPath_);
  if (!button || !button->activeInHierarchy()) return;
  if (menuFrame_ < 0) {
    menuFrame_ = frames_;
    menuMs_ = sinceLaunchMs();
  }
  auto* rect = button->getComponent<RectTransform>();
  auto* selectable = button->getComponent<Selectable>();
  if (!rect || !selectable || !selectable->isInteractable()) return;
  const RectF r = rect->screenRect();
  // Hit-tests the button's centre: while something else answers there, the probe keeps waiting.
  if (Engine::current().system<UiSystem>().selectableAt({r.x + r.w * 0.5f, r.y + r.h * 0.5f}) != selectable) return;
  reached_ = true;
  ms_ = sinceLaunchMs();
  engine.requestQuit();
}

void StartupProbe::print(double bootDoneMs) const {
  const char* from = std::getenv("DL_LAUNCH_NS") ? "launch" : "process start (kernel clock, 10 ms steps)";
  if (!reached_) {
    std::printf("startup: the menu's %s never became interactive (%ld frames)\n", buttonPath_.c_str(), frames_);
    return;
  }
  std::printf("startup: boot done %.1f ms, first frame %.1f ms, menu shown %.1f ms (frame %ld), first interactive menu "
              "frame %.1f ms (frame %ld) after %s\n",
              bootDoneMs, firstFrameMs_, menuMs_, menuFrame_, ms_, frames_, from);
  std::printf("result startup_boot_ms=%.2f first_frame_ms=%.2f menu_ms=%.2f menu_frame=%ld interactive_ms=%.2f frames=%ld\n",
              bootDoneMs, firstFrameMs_, menuMs_, menuFrame_, ms_, frames_);
}

}  // namespace dl::bench
