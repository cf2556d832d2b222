/*
 * Applies the start-up documents to enemy tuning, the arcade flow, creatures, kill scores and the
 * player profile. The readers get the handler from their base class, fetch documents by key and
 * write the results into the assets bound to their fields. A missing document is treated
 * differently by each: enemy tuning takes built-in constants, the arcade flow takes another flow's
 * waves, and the scores and the profile keep what they hold. The arcade reader must also own the
 * waves it builds, because the flow asset receives only raw pointers.
 */
#include "game/Objects/Configuration/Readers/Readers.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Configuration/Readers/ConfigDocuments.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Enemies/Tuning/DuotsuSettingsSO.h"
#include "game/Objects/Enemies/Tuning/DutsoSettingsSO.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"
#include "game/Objects/Scoring/ScoreJson.h"
#include "game/Objects/WaveSystem/EnemyControllerHolderSO.h"
#include "game/Objects/WaveSystem/LevelFlowScriptable.h"
#include "game/Objects/WaveSystem/Steps.h"
#include "game/Objects/WaveSystem/Wave.h"

namespace dl {

namespace {
// The character goes through unsigned char because std::tolower is undefined for negative values
// other than EOF, which a plain char can hold for non-ASCII text.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

// ------------------------------------------------------------------ enemy tuning

void DutsoSettingsRemoteConfig::UpdateDutsoSettings() {
  IConfigHandler* src = selected();
  GameConfigHandler* h = handler();
  if (!src || !h || !src->IsWorking() || !dutsoSO) return;
  // The defaults stand in for the document as a whole, not for single members: a document with
  // only a speed of 6 gives speed 6 and rotation speed 0, not 1.6.
  Dutso d = h->GetJSONRemoteSettings("DutsoSettings", Dutso{kDefaultSpeed, kDefaultRotationSpeed});
  dutsoSO->speed = d.speed;
  dutsoSO->rotationSpeed = d.rotation_speed;
  log::info("Dotsu tuning: speed {}, rotation speed {} ({})", d.speed, d.rotation_speed, src->SourceName());
}

void DuotsuSettingsRemoteConfig::UpdateDuotsoSettings() {
  IConfigHandler* src = selected();
  GameConfigHandler* h = handler();
  if (!src || !h || !src->IsWorking() || !duotsoSO) return;
  // Works like the reader above but has its own default speed, 4 instead of 5.
  Duotso d = h->GetJSONRemoteSettings("DuotsuSettings", Duotso{kDefaultSpeed, kDefaultRotationSpeed});
  duotsoSO->speed = d.speed;
  duotsoSO->rotationSpeed = d.rotation_speed;
  log::info("Duotsu tuning: speed {}, rotation speed {} ({})", d.speed, d.rotation_speed, src->SourceName());
}

// ------------------------------------------------------------------ arcade flow

StepType ArcadeModeJSONStepTypeConverter::GetStepType(const std::string& name) {
  // Built once, on the first call. New keys must be lower case, since the name is lowered before
  // the lookup: "Full_Spawn" matches "full_spawn".
  static const std::map<std::string, StepType> table = {{"full_spawn", StepType::FullSpawn},
                                                         {"spawn_on_timer", StepType::SpawnOnTimer},
                                                         {"spawn_per_kill", StepType::SpawnPerKill},
                                                         {"wait_for_kills", StepType::WaitForKills}};
  std::string key = lower(name);
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  // An unknown name does not drop the step; it is logged and built as a full spawn with whatever
  // number_to_spawn the record carries, 0 if it has none.
  log::error("Could not find {}", key);
  return StepType::FullSpawn;
}

EnemyType ArcadeModeJSONEnemyTypeConverter::GetEnemyType(const std::string& name) {
  static const std::map<std::string, EnemyType> table = {
      {"dotsu", EnemyType::Dotsu}, {"duotsu", EnemyType::Duotsu}, {"triptr", EnemyType::TriptR}};
  std::string key = lower(name);
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  // A step without an enemy_type arrives here as an empty name, so it is logged and becomes Dotsu.
  log::error("Could not find {}", key);
  return EnemyType::Dotsu;
}

void ArcadeModeRemoteConfig::SetFlowToBackup() {
  // Copies the list of pointers, not the waves, so both flows then refer to the same wave objects.
  // With either flow unset, the current waves stay.
  if (levelFlowSO && fallbackFlowSO) levelFlowSO->waves = fallbackFlowSO->waves;
}

void ArcadeModeRemoteConfig::GetArcadeMode() {
  GameConfigHandler* h = handler();
  if (!h || !levelFlowSO) return;
  // Used only for logging. Whether the source is working is not checked here; the presence of the
  // document alone decides between new waves and the fallback.
  if (IConfigHandler* src = h->GetConfig()) src->LogLoadedInstanceName();
  std::optional<LevelInformation> doc = h->GetJSONRemoteSettings<LevelInformation>("ArcadeLevelFlow");
  if (!doc) {
    SetFlowToBackup();
    log::info("Arcade flow: no document; the fallback's {} waves", levelFlowSO->waves.size());
    return;
  }
  // Two lists in the same order: this one owns the waves, the next holds the raw pointers that the
  // flow asset takes.
  std::vector<std::shared_ptr<Wave>> waves;
  std::vector<Wave*> flow;
  for (const ArcadeWaveRecord& entry : doc->LevelFlow) {
    auto wave = std::make_shared<Wave>();
    for (const ArcadeStepRecord& rec : entry.Wave) {
      StepType type = ArcadeModeJSONStepTypeConverter::GetStepType(rec.type);
      // Resolved only in the cases that call it. A wait_for_kills step needs no enemy kind, and
      // looking one up regardless would log an error for its absent name.
      auto kind = [&] { return ArcadeModeJSONEnemyTypeConverter::GetEnemyType(rec.enemy_type.value_or("")); };
      switch (type) {
        case StepType::FullSpawn: wave->AddStep(FullSpawnStep::Build(kind(), rec.number_to_spawn, enemyHolder)); break;
        case StepType::SpawnOnTimer:
          wave->AddStep(SpawnOnTimerStep::Build(kind(), rec.time_between_spawn, enemyTimedSpawner));
          break;
        case StepType::SpawnPerKill:
          wave->AddStep(SpawnPerKillStep::Build(kind(), rec.spawns_per_kill, enemyHolder, enemyKillSpawner));
          break;
        case StepType::WaitForKills: wave->AddStep(WaitForKillsStep::Build(rec.number_to_kill)); break;
      }
    }
    // The raw pointer must be taken before the move on the next line, which leaves wave empty.
    flow.push_back(wave.get());
    waves.push_back(std::move(wave));
  }
  // An empty "LevelFlow" array is still a document, so it gives a flow of 0 waves and not the
  // fallback.
  levelFlowSO->waves = std::move(flow);
  // Moving the list hands over ownership without moving the waves themselves, so the pointers just
  // given to the flow stay valid. Without this, the waves would be destroyed when the method
  // returns.
  built_.push_back(std::move(waves));
  log::info("Arcade flow: {} waves from the configuration", levelFlowSO->waves.size());
}

// ------------------------------------------------------------------ game design documents

void GameDesignRemoteConfig::GetWorldInfo() {
  GameConfigHandler* h = handler();
  if (!h || !creatures) return;
  for (CreatureInformation* c : creatures->creatures) {
    if (!c) continue;
    // The key is built from the creature's number: ID 3 asks for "Creature3".
    auto doc = h->GetJSONRemoteSettings<nlohmann::json>("Creature" + std::to_string(c->ID));
    // Called for each creature even without a document; the null pointer tells it that there is
    // none.
    c->FillFromRemoteConfig(doc ? &*doc : nullptr);
  }
}

void GameDesignRemoteConfig::GetScoreInfo() {
  GameConfigHandler* h = handler();
  if (!h) return;
  // Fetched as raw JSON because ScoreJson does its own parsing; if that gives no result, the
  // scores are not touched either.
  std::optional<nlohmann::json> doc = h->GetJSONRemoteSettings<nlohmann::json>(ScoreJson::kConfigKey);
  if (!doc) return;  // the point values keep what they hold
  if (std::optional<ScoreJson> s = ScoreJson::parse(*doc)) {
    s->apply(scores);
    log::info("Kill scores: {} / {} / {} / {}", s->score1, s->score2, s->score3, s->score4);
  }
}

void GameDesignRemoteConfig::UpdateGDSettings() {
  GetWorldInfo();
  GetScoreInfo();
}

// ------------------------------------------------------------------ player defaults

Routine PlayerInformationRemoteConfig::Load() {
  // A poll time of 0 checks once per frame. This routine never subscribes, so later arrivals do
  // not reach the profile through it.
  co_await waitForConfig(0);
  ReceivedInfo();
}

void PlayerInformationRemoteConfig::ReceivedInfo() {
  IConfigHandler* src = selected();
  // If the source is not working at this moment the profile is left alone, and Load() does not try
  // again.
  if (src && src->IsWorking()) UpdatePlayerDefaults();
}

void PlayerInformationRemoteConfig::UpdatePlayerDefaults() {
  GameConfigHandler* h = handler();
  if (!h || !playerInfo) return;
  auto doc = h->GetJSONRemoteSettings<VMRemoteConfig::PlayerDefaults>("PlayerDefaults");
  if (!doc) {
    log::warn("No \"PlayerDefaults\" document; the player profile keeps its design values");
    return;
  }
  // The record is handed over whole, including members that read as 0 because the document left
  // them out.
  playerInfo->SetDefaults(*doc);
  log::info("Player defaults: speed {}, stamina {}, health {} (caps {} / {} / {})", doc->speedBaseState,
            doc->staminaBaseState, doc->healthBaseState, doc->speedMaxState, doc->staminaMaxState, doc->healthMaxState);
}

// ------------------------------------------------------------------ registration

DL_REGISTER_TYPE(DutsoSettingsRemoteConfig, ConfigReader) {
  // The registered name is a separate string, so renaming the C++ member does not change it; the
  // same goes for the entries below.
  t.field("dutsoSO", &DutsoSettingsRemoteConfig::dutsoSO);
  t.method("UpdateDutsoSettings", &DutsoSettingsRemoteConfig::UpdateDutsoSettings);
  t.method("WaitForConfig", &DutsoSettingsRemoteConfig::WaitForConfig);
}
DL_REGISTER_TYPE(DuotsuSettingsRemoteConfig, ConfigReader) {
  t.field("duotsoSO", &DuotsuSettingsRemoteConfig::duotsoSO);
  t.method("UpdateDuotsoSettings", &DuotsuSettingsRemoteConfig::UpdateDuotsoSettings);
  t.method("WaitForConfig", &DuotsuSettingsRemoteConfig::WaitForConfig);
}
DL_REGISTER_TYPE(ArcadeModeRemoteConfig, ConfigReader) {
  t.field("levelFlowSO", &ArcadeModeRemoteConfig::levelFlowSO);
  t.field("fallbackFlowSO", &ArcadeModeRemoteConfig::fallbackFlowSO);
  t.field("enemyHolder", &ArcadeModeRemoteConfig::enemyHolder);
  t.field("enemyTimedSpawner", &ArcadeModeRemoteConfig::enemyTimedSpawner);
  t.field("enemyKillSpawner", &ArcadeModeRemoteConfig::enemyKillSpawner);
  t.method("GetArcadeMode", &ArcadeModeRemoteConfig::GetArcadeMode);
  t.method("SetFlowToBackup", &ArcadeModeRemoteConfig::SetFlowToBackup);
}
DL_REGISTER_TYPE(GameDesignRemoteConfig, ConfigReader) {
  t.field("creatures", &GameDesignRemoteConfig::creatures);
  t.field("scores", &GameDesignRemoteConfig::scores);
  t.method("UpdateGDSettings", &GameDesignRemoteConfig::UpdateGDSettings);
}
DL_REGISTER_TYPE(PlayerInformationRemoteConfig, ConfigReader) {
  t.field("playerInfo", &PlayerInformationRemoteConfig::playerInfo);
  t.method("UpdatePlayerDefaults", &PlayerInformationRemoteConfig::UpdatePlayerDefaults);
}

}  // namespace dl
