#pragma once
// Boots the engine and the game from content/, runs the frame loop (windowed or headless) and writes
// the report at exit.
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Engine.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PreferencesStore.h"

namespace dl {
class PrefsAccess;
}
namespace dl::autoplay {
class Autoplayer;
}

namespace dl::app {

class Game {
 public:
  explicit Game(Options o);
  ~Game();
  // Returns the process exit code.
  int run(const char* argv0);

 private:
  bool boot(const char* argv0);
  void loop();
  void writeReport();
  void writeScreenshot();
  bool finished() const;

  Options opt_;
  std::filesystem::path content_;
  std::unique_ptr<PreferencesStore> prefs_;
  std::unique_ptr<PrefsAccess> prefsAdapter_;
  std::unique_ptr<Localization> localization_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<Engine> engine_;
  long frame_ = 0;
  autoplay::Autoplayer* autoplayer_ = nullptr;  // owned by the engine (a module) with --autoplay
  Subscription resizeSub_;
};

}  // namespace dl::app
