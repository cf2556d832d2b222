#pragma once
// The components whose job is analytics: the client's initialisation and the start-time event in the
// start-up chain, the round's progression and time events, the result screens' events and the
// settings buttons' events. They reach the client through their engine's services module; without
// one they send nothing.
#include <string>

#include "engine/core/Component.h"
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class AnalyticsService;
class CreatureInformation;
class FloatVariable;
class IntVariable;
class PlayerInformationScriptable;

// The engine's analytics client, or nullptr.
AnalyticsService* analyticsOf(const Component& c);
// The selected world's index in the world list and its name without spaces ("" and -1 without one).
struct WorldForAnalytics {
  int index = -1;
  std::string name;
};
WorldForAnalytics selectedWorldForAnalytics();

class GameAnalyticsInit : public AsyncLoader {
 public:
  Routine Load() override;
};

class SplashScreenAnalytics : public AsyncLoader {
 public:
  Routine Load() override;
  // Seconds since local midnight of the clock's local time.
  static int SecondsSinceMidnight();
};

class LevelAnalyticsController : public Component {
 public:
  float levelTimer = 0;
  void OnLevelDone();

 protected:
  void onStart() override;
  void update() override;

 private:
  bool done_ = false;
};

class EndgameAnalytics : public Component {
 public:
  FloatVariable* score = nullptr;
  IntVariable* coinsCollected = nullptr;
  IntVariable* amountOfBoostersUsed = nullptr;
  PlayerInformationScriptable* playerInfo = nullptr;
  bool isVictory = true;

  void LevelUp();

 protected:
  void onCreate() override;
};

class SettingGameAnalytics : public Component {
 public:
  void SettingsButtonPressed(const std::string& GameAnalyticsName);
};

}  // namespace dl
