#pragma once
// Build-environment dependent menu elements and the debug options. Which build may reach what:
//   release (PreBuildConfig "release"): no log viewer, no debug panel, no staging elements;
//   staging: the staging elements of the main menu and the debug panel;
//   dev:     the log viewer and the debug panel.
// The log viewer and the debug panel live in the developer overlay (F1); a release build never
// registers them, so nothing there can be opened.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/data/Asset.h"
#include "engine/ui/Label.h"

namespace dl {

class BoolVariable;
class CoinManager;
class CreatureHolder;
class PlayerInformationScriptable;
class PlayerPrefBoolVariable;
class PlayerPrefIntVariable;

class StagingMainMenuSetup : public Component {
 public:
  BoolVariable* isStaging = nullptr;
  std::vector<Handle<Entity>> thingsToTurnOff;
  std::vector<Handle<Component>> componentsToTurnOff;
  std::vector<Handle<Entity>> thingsToTurnOn;

 protected:
  void onCreate() override;
};

// The in-game log viewer: the latest messages in the developer overlay, in development builds only.
class LogViewer : public Component {
 public:
  static constexpr size_t kKeep = 400;
  int lines() const { return static_cast<int>(lines_.size()); }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void draw();
  struct Line {
    log::Level level;
    std::string text;
  };
  std::deque<Line> lines_;
  int listener_ = 0;
  int panel_ = 0;
  bool showInfo_ = true;
};

// On the log viewer's entity: removes it outside development builds.
class ReporterActiveHandler : public Component {
 public:
  BoolVariable* isDev = nullptr;

 protected:
  void onCreate() override;
};

// The beta-tester switch: every change re-fetches the configuration and the label shows which
// environment answered.
class BetaTester : public Component {
 public:
  PlayerPrefIntVariable* isBetaTester = nullptr;
  Handle<Label> enviromentText;

  void UpdateRemoteConfigs();
  void FetchedConfig();
  bool listening() const { return fetched_.active(); }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  Subscription toggled_;
  Subscription fetched_;
};

class DebugOptionsController : public Component {
 public:
  CreatureHolder* creatureHolder = nullptr;
  PlayerInformationScriptable* playerInfo = nullptr;
  CoinManager* coinManager = nullptr;
  std::vector<Asset*> boosterInfos;  // not read
  PlayerPrefBoolVariable* unlockAllLevels = nullptr;
  // The build flags the environment switch sets (the same assets the remote source reads).
  BoolVariable* isStaging = nullptr;
  BoolVariable* isDev = nullptr;
  BoolVariable* isRelease = nullptr;

  void UnlockAllLevels();
  void GetFreeEverything();
  void Get1000XP();
  void ClearData();
  // Fetches the named environment ("dev", "staging", "release") from now on.
  void SwitchEnvironment(const std::string& name);
  // True in development and staging builds: the only ones whose overlay shows the debug panel.
  bool reachable() const;

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void toast(const std::string& text);
  void draw();
  int panel_ = 0;
};

class VersionNumberText : public Component {
 public:
  Handle<Label> text;
  // The application's version string: the "Version" text resource, first line.
  static std::string ApplicationVersion();

 protected:
  void onCreate() override;
};

}  // namespace dl
