#pragma once
// The record types of the configuration documents the readers apply. Each reads from JSON through
// from_json: a missing number reads as 0, a member of the wrong type makes the document unreadable
// (logged by the source; the reader's default is used).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Objects/Progression/PlayerDefaults.h"

namespace dl {

// "DutsoSettings" and "DuotsuSettings".
struct Dutso {
  float speed = 0;
  float rotation_speed = 0;
};
struct Duotso {
  float speed = 0;
  float rotation_speed = 0;
};
void from_json(const nlohmann::json& j, Dutso& d);
void from_json(const nlohmann::json& j, Duotso& d);

// "ArcadeLevelFlow": waves ("LevelFlow" entries) of steps ("Wave" records).
struct ArcadeStepRecord {
  std::string type;
  std::optional<std::string> enemy_type;
  int number_to_spawn = 0;
  int time_between_spawn = 0;
  int spawns_per_kill = 0;
  int number_to_kill = 0;
};
struct ArcadeWaveRecord {
  std::vector<ArcadeStepRecord> Wave;
};
struct LevelInformation {
  std::vector<ArcadeWaveRecord> LevelFlow;
};
void from_json(const nlohmann::json& j, ArcadeStepRecord& r);
void from_json(const nlohmann::json& j, ArcadeWaveRecord& r);
void from_json(const nlohmann::json& j, LevelInformation& r);

namespace VMRemoteConfig {
// "Creature<ID>".
struct CreatureRemoteConfig {
  std::string creatureName;
};
void from_json(const nlohmann::json& j, CreatureRemoteConfig& r);
void from_json(const nlohmann::json& j, PlayerDefaults& r);
}  // namespace VMRemoteConfig

}  // namespace dl
