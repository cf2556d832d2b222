#pragma once
// Missions of the endless world: built from the "EndlessModeMissionList" document, then a seeded draw
// keeps a few of them. The seed comes from the local date only and the generator is written out here
// (no standard-library distribution, whose output differs between libraries), so every device shows the
// same missions on the same day. A mission keeps its progress across draws: its saved values are keyed
// by the entry's unique id.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/Asset.h"
#include "engine/platform/Clock.h"
#include "game/Objects/Configuration/Readers/ConfigReader.h"

namespace dl {

class CreatureInformation;
class EventObjectScriptable;
class EventScriptable;
class FloatVariable;
class MissionSO;
class PlayerPrefBoolVariable;
class PlayerPrefIntVariable;

struct MissionJSON {
  std::string missionType;
  int missionValue = 0;
  int missionReward = 0;
  std::string missionUniqueID;
};

// The document. `hasMissions` is false when it has no "missions" array (the empty default).
struct MissionList {
  bool hasMissions = false;
  std::vector<MissionJSON> missions;
};
void from_json(const nlohmann::json& j, MissionList& r);

// SplitMix64: one 64-bit state, the same sequence for a seed on every platform.
class EndlessMissionRandom {
 public:
  explicit EndlessMissionRandom(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // Uniform in [0, n) (n > 0), by rejection so no value is favoured.
  int index(int n);

 private:
  uint64_t state_;
};

// Days until the next Monday (7 on a Monday) + the year + the month (1 to 12) of a local date.
int EndlessMissionSeed(const DateTime& localDate);

// The missions built from one document, with the saved values they own.
struct GeneratedMissions {
  std::vector<std::shared_ptr<Asset>> owned;  // missions and their saved values
  std::vector<MissionSO*> missions;           // in document order
};

class MissionListFromJSONGenerator {
 public:
  static constexpr const char* collectPickUpTag = "MISSION_INFO_COLLECT_PICKUP";
  static constexpr const char* achieveScoreTag = "MISSION_INFO_ACHIEVE_SCORE";
  static constexpr const char* killEnemiesTag = "MISSION_INFO_KILL_ENEMIES";
  static constexpr const char* getComboTag = "MISSION_INFO_COMBO";
  static constexpr const char* dontloselifeTag = "MISSION_INFO_LOSE_LIFE";

  // One mission per entry, in document order; nullopt (logged) when an entry's type is unknown.
  std::optional<GeneratedMissions> GenerateList(const std::vector<MissionJSON>& listOfMissions, int seed,
                                                FloatVariable* currentScore, EventObjectScriptable* onEnemyKilled,
                                                FloatVariable* currentCombo, EventScriptable* onCollisionWithEnemy,
                                                EventObjectScriptable* onPickupCollected);
  static std::shared_ptr<PlayerPrefBoolVariable> CreateBoolPref(const std::string& name, int seed);
  static std::shared_ptr<PlayerPrefIntVariable> CreateIntPref(const std::string& name, int seed);
};

// Removes entries until `keep` remain, each removal at an index drawn from `random`; returns the kept
// positions in their order.
std::vector<int> DrawEndlessMissions(int count, int keep, EndlessMissionRandom& random);

// Configuration reader: rebuilds the endless world's missions at start-up and at every later
// configuration arrival, with the draw of the local date at that moment.
class EndlessModeRemoteConfig : public ConfigReader {
 public:
  CreatureInformation* creatureToUpdate = nullptr;
  FloatVariable* currentScore = nullptr;
  EventObjectScriptable* onEnemyKilled = nullptr;
  FloatVariable* currentCombo = nullptr;
  EventScriptable* onCollisionWithEnemy = nullptr;
  EventObjectScriptable* onPickupCollected = nullptr;
  int numberOfMissions = 4;

  Routine Load() override;
  void UpdateEndlessModeMission();
  // The draw for a date from a document (no configuration read): false, logged, when nothing is built.
  bool ApplyList(const MissionList& list, const DateTime& localDate);

 protected:
  void apply() override { UpdateEndlessModeMission(); }
  void onDestroy() override;

 private:
  // Every generation stays alive: a round may still hold an earlier list.
  std::vector<GeneratedMissions> generations_;
};

}  // namespace dl
