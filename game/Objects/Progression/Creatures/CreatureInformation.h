#pragma once
// Worlds ("creatures"): each one a data asset describing a playable pack; the holder lists them in
// display order and the selector keeps which one is selected (persisted by id).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/StringVariable.h"

namespace dl {

// One level layout of a world.
struct Level {
  TemplateRef levelPrefab;
  bool operator==(const Level& o) const { return levelPrefab.name == o.levelPrefab.name; }
  static std::vector<RecordField<Level>> fields() { return {RecordField<Level>::make("levelPrefab", &Level::levelPrefab)}; }
};

class CreatureInformation : public Asset {
 public:
  CallbackList<> OnCreatureUpdate;
  int ID = 0;
  bool forceUnlock = false;
  PlayerPrefIntVariable* isUnlocked = nullptr;
  CreatureInformation* beforeCreature = nullptr;
  CreatureInformation* afterCreature = nullptr;
  PlayerPrefIntVariable* missionsCompleted = nullptr;
  int numberofMissionsToUnlock = 0;
  TemplateRef creatureIcon;
  std::string creatureName;
  bool canRestartLevel = true;
  bool canReturnToMenu = true;
  PlayerPrefIntVariable* highScore = nullptr;
  std::string leaderBoardName;
  StringVariable* sceneName = nullptr;
  PlayerPrefIntVariable* hasReceivedRewardPref = nullptr;
  PlayerPrefIntVariable* hasFinishedLevel = nullptr;
  std::string creatureDescription;
  std::vector<Level> availableLevels;
  bool hasLevelTimer = true;
  int roundLength = 60;
  Level lastRandomSelectedLevel;
  int maxNumberOfCoinsPerLevel = 5;
  bool fixedAmountOfExp = false;
  int expGain = 1000;
  std::vector<Asset*> levelMissions;  // MissionSO assets
  bool HasHighScore = true;
  int killsToWin = 0;  // kills a finished level needs to be won (0: any score wins)
  int MaxNumberOfMoves = 0;
  bool continueToMenu = false;
  bool hasRandomMissions = false;

  bool IsUnlocked() const;
  void UpdateLockStatus();
  void UpdateMissions(const std::vector<Asset*>& newMissions);
  std::string TranslatedCreatureDiscription() const;
  // The layout drawn before when retrying, else a fresh random one; nullptr when there are none.
  const Level* GetCurrentLevel(bool isRetrying);
  const Level* GetRandomLevel();
  std::string NameWithoutSpaces() const;
  // A finished level is won with some score and, when the world sets a kill goal, that many kills:
  // reaching the move limit with nothing done is not a victory.
  bool WinState(float currentScore, float kills = 0) const {
    return currentScore > 0 && (killsToWin <= 0 || kills >= static_cast<float>(killsToWin));
  }
  int ExpGained(float currentScore) const;
  // `creatureName` from a "Creature<ID>" configuration document, when given.
  void FillFromRemoteConfig(const nlohmann::json* creatureRemoteConfig);
  static void FillAWithB(CreatureInformation& a, const CreatureInformation& b);
  void ResetData();
  bool operator==(const CreatureInformation& o) const { return ID == o.ID; }
};

class CreatureHolder : public Asset {
 public:
  std::vector<CreatureInformation*> creatures;
  PlayerPrefBoolVariable* unlockAllLevelsDebug = nullptr;

  int Length() const { return static_cast<int>(creatures.size()); }
  CreatureInformation* Find(const CreatureInformation* selected) const;
  void UpdateUnlockState();
  // Counts the present missions whose stored completion flag is set (missions report it through
  // the completion hook the mission subsystem installs).
  int GetNumberOfCompletedMissions() const;
  static inline std::function<bool(Asset*)> missionCompleted;  // set by the mission subsystem
};

class CreatureSelectorHandler : public Component {
 public:
  static CreatureSelectorHandler* instance();  // the current engine's, or nullptr
  CreatureHolder* creatureHolder = nullptr;
  PlayerPrefIntVariable* selectedCreatureID = nullptr;
  CreatureInformation* selectedCreature = nullptr;  // a mirror of the selection (see SetSelectedCreature)
  std::map<int, int> idToIndex;
  CallbackList<> OnSelectedCreatureChanged;

  CreatureInformation* GetSelectedCreature() const;
  int GetSelectedCreatureIndex() const;
  int GetIndexForID(int id) const;
  void SetSelectedCreature(int id);
  CreatureInformation* GetLastUnlockedLevel() const;

 protected:
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace dl
