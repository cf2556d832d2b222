#pragma once
// The configuration readers of the start-up chain. Followers (enemy tuning, the arcade flow, the game
// design documents) apply again at every later configuration arrival, so they live on the
// configuration entity, which stays across scene loads.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "game/Objects/Configuration/Readers/ConfigReader.h"
#include "game/Objects/Enemies/Movement/EnemyType.h"
#include "game/Objects/WaveSystem/Step.h"

namespace dl {

class CreatureHolder;
class DuotsuSettingsSO;
class DutsoSettingsSO;
class EnemyControllerHolderSO;
class FloatVariable;
class LevelFlowScriptable;
class PlayerInformationScriptable;
class Wave;

// "DutsoSettings" -> the single-direction enemy's tuning (read by its movers every step).
class DutsoSettingsRemoteConfig : public ConfigReader {
 public:
  static constexpr float kDefaultSpeed = 5, kDefaultRotationSpeed = 1.6f;
  DutsoSettingsSO* dutsoSO = nullptr;
  Routine Load() override { return applyAndFollow(0.2f, true); }
  void UpdateDutsoSettings();
  void WaitForConfig() { UpdateDutsoSettings(); }

 protected:
  void apply() override { WaitForConfig(); }
};

// "DuotsuSettings" -> the split boss pieces' tuning (read at each piece's set-up).
class DuotsuSettingsRemoteConfig : public ConfigReader {
 public:
  static constexpr float kDefaultSpeed = 4, kDefaultRotationSpeed = 1.6f;
  DuotsuSettingsSO* duotsoSO = nullptr;
  Routine Load() override { return applyAndFollow(0.2f, true); }
  void UpdateDuotsoSettings();
  void WaitForConfig() { UpdateDuotsoSettings(); }

 protected:
  void apply() override { WaitForConfig(); }
};

// Step type and enemy kind names of the arcade document (compared lower-cased).
enum class StepType : int { FullSpawn = 0, SpawnOnTimer = 1, SpawnPerKill = 2, WaitForKills = 3 };
struct ArcadeModeJSONStepTypeConverter {
  static StepType GetStepType(const std::string& stepTypeString);
};
struct ArcadeModeJSONEnemyTypeConverter {
  static EnemyType GetEnemyType(const std::string& enemyTypeString);
};

// "ArcadeLevelFlow" -> fresh waves and steps in the arcade flow; the fallback flow's waves without it.
class ArcadeModeRemoteConfig : public ConfigReader {
 public:
  LevelFlowScriptable* levelFlowSO = nullptr;
  LevelFlowScriptable* fallbackFlowSO = nullptr;
  EnemyControllerHolderSO* enemyHolder = nullptr;
  TemplateRef enemyTimedSpawner;
  TemplateRef enemyKillSpawner;

  Routine Load() override { return applyAndFollow(0.2f, true); }
  void GetArcadeMode();
  void UpdateArcadeInfo() { GetArcadeMode(); }
  void SetFlowToBackup();
  int builtSets() const { return static_cast<int>(built_.size()); }

 protected:
  void apply() override { UpdateArcadeInfo(); }

 private:
  // Every set of waves built stays alive: a round may still be walking an earlier one.
  std::vector<std::vector<std::shared_ptr<Wave>>> built_;
};

// World names, the four kill scores, (and the week of daily rewards once that exists).
class GameDesignRemoteConfig : public ConfigReader {
 public:
  CreatureHolder* creatures = nullptr;
  std::vector<FloatVariable*> scores;

  Routine Load() override { return applyAndFollow(0, false); }
  void GetWorldInfo();
  void GetScoreInfo();
  void UpdateGDSettings();
  void WaitForConfig() { UpdateGDSettings(); }

 protected:
  void apply() override { WaitForConfig(); }
};

// "PlayerDefaults" -> the profile's base stats and caps, once per start.
class PlayerInformationRemoteConfig : public ConfigReader {
 public:
  PlayerInformationScriptable* playerInfo = nullptr;
  Routine Load() override;
  void ReceivedInfo();
  void UpdatePlayerDefaults();

 protected:
  void apply() override { ReceivedInfo(); }
};

}  // namespace dl
