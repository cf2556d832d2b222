#pragma once
// Boots the engine and the game from the content folder, runs the frame loop (windowed or headless)
// and writes the requested outputs at exit. run() returns the process's exit status (Options.h).
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Engine.h"
#include "engine/data/ProjectFile.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PreferencesStore.h"

namespace dl {
class PrefsAccess;
}
namespace dl::autoplay {
class Autoplayer;
}

namespace dl::app {

// The content folder: --content-dir, else <exe>/../share/dashline/content (installed), else
// <exe>/../content (the build tree links it there). nullopt (logged) when none holds a project.json.
std::optional<std::filesystem::path> findContent(const Options& o, const char* argv0);

class Game {
 public:
  explicit Game(Options o);
  ~Game();
  int run(const char* argv0);

 private:
  bool boot();
  void loop();
  bool writeReport();
  bool writeScreenshot();
  bool outputsWritable() const;
  bool finished() const;

  Options opt_;
  std::filesystem::path content_;
  ProjectSettings project_;
  std::unique_ptr<ManualClock> clock_;  // --now: the wall clock, moved on by every frame; outlives the engine
  std::unique_ptr<Engine> engine_;  // made first: the log of the run counts into it
  long frame_ = 0;
  autoplay::Autoplayer* autoplayer_ = nullptr;  // owned by the engine (a module) with --autoplay
  Subscription resizeSub_;
};

}  // namespace dl::app
