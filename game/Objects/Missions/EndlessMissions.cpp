/*
 * Builds a date's missions for one world from a remote JSON document. UpdateEndlessModeMission()
 * fetches the document, from_json() checks and reads it, and ApplyList() turns its entries into
 * mission objects, draws some of them with a generator seeded from the local date and hands those
 * to the world. The same list and seed give the same draw, so the draw itself needs no storing.
 * The reader owns the generated objects while the world gets plain pointers to them, which is why
 * onDestroy() takes them back out.
 */
#include "game/Objects/Missions/EndlessMissions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Configuration/Source/IConfigHandler.h"
#include "game/Objects/Missions/MissionSO.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

// ------------------------------------------------------------------ the document

void from_json(const nlohmann::json& j, MissionList& r) {
  if (!j.is_object()) throw std::runtime_error("EndlessModeMissionList is not a JSON object");
  // Starts from an empty list, so entries of an earlier read do not stay. hasMissions tells a
  // missing or null array from an empty one: ApplyList() refuses the first and accepts the second.
  r = MissionList{};
  auto it = j.find("missions");
  if (it == j.end() || it->is_null()) return;  // no missions array: nothing to build
  if (!it->is_array()) throw std::runtime_error("\"missions\" is not an array");
  r.hasMissions = true;
  for (const auto& e : *it) {
    if (!e.is_object()) throw std::runtime_error("a \"missions\" element is not an object");
    MissionJSON m;
    auto text = [&e](const char* key) {
      auto f = e.find(key);
      if (f == e.end() || !f->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
      return f->get<std::string>();
    };
    auto number = [&e](const char* key, bool required) {
      auto f = e.find(key);
      if (f == e.end() || f->is_null()) {
        if (required) throw std::runtime_error(std::string("\"") + key + "\" is missing");
        return 0;
      }
      if (!f->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
      const double v = f->get<double>();
      // Checked before the cast, because converting a double outside the range of int is
      // undefined. A fraction is cut off, so 12.9 gives 12, while -0.5 is refused.
      if (!std::isfinite(v) || v < 0 || v > 1e9) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
      return static_cast<int>(v);
    };
    m.missionType = text("missionType");
    m.missionUniqueID = text("missionUniqueID");
    // The id begins the names of the mission's stored values; empty ids would leave bare names
    // such as "Completed", shared between missions.
    if (m.missionUniqueID.empty()) throw std::runtime_error("\"missionUniqueID\" is empty");
    m.missionValue = number("missionValue", false);
    m.missionReward = number("missionReward", false);
    r.missions.push_back(std::move(m));
  }
}

// ------------------------------------------------------------------ the seeded draw

uint64_t EndlessMissionRandom::next() {
  // SplitMix64: a counter moved on by a fixed step, then mixed. Unsigned arithmetic wraps by
  // definition, so a seed gives the same sequence on every platform; changing a constant changes
  // the missions drawn for a date.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int EndlessMissionRandom::index(int n) {
  if (n <= 1) return 0;
  const uint64_t range = static_cast<uint64_t>(n);
  // A multiple of n, so each remainder is equally frequent below it. For n = 10, UINT64_MAX ends
  // in 5 and the limit lies 5 lower; the six values from there up are drawn again.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;  // values at or above it would favour the low ones
  uint64_t v;
  do v = next();
  while (v >= limit);
  return static_cast<int>(v % range);
}

// A Wednesday in June 2024 gives (8 - 3) % 7 = 5, so the seed is 5 + 2024 + 6 = 2035. Monday needs
// its own case, as the formula would give 0. The day of the month does not enter, so equal
// weekdays within one month share a seed.
int EndlessMissionSeed(const DateTime& d) {
  // weekday: 0 Sunday .. 6 Saturday. Monday gives 7, Tuesday 6, ..., Sunday 1.
  const int toMonday = d.weekday == 1 ? 7 : (8 - d.weekday) % 7;
  return toMonday + d.year + d.month;
}

// Removes random entries until `keep` are left, so the result stays in ascending order without
// duplicates. Five missions with three to keep take two draws, index(5) and index(4). A negative
// `keep` counts as 0, and one at or above `count` keeps all without a draw.
std::vector<int> DrawEndlessMissions(int count, int keep, EndlessMissionRandom& random) {
  std::vector<int> kept;
  for (int i = 0; i < count; ++i) kept.push_back(i);
  while (static_cast<int>(kept.size()) > std::max(keep, 0)) {
    const int at = random.index(static_cast<int>(kept.size()));
    kept.erase(kept.begin() + at);
  }
  return kept;
}

// ------------------------------------------------------------------ generation

std::shared_ptr<PlayerPrefBoolVariable> MissionListFromJSONGenerator::CreateBoolPref(const std::string& name, int) {
  auto v = std::make_shared<PlayerPrefBoolVariable>();
  v->setName(name);
  v->ID = name;
  v->Load();
  return v;
}

std::shared_ptr<PlayerPrefIntVariable> MissionListFromJSONGenerator::CreateIntPref(const std::string& name, int) {
  auto v = std::make_shared<PlayerPrefIntVariable>();
  v->setName(name);
  v->ID = name;
  v->Load();
  return v;
}

// All or nothing: one unknown type drops the whole list, so the draw does not run over a shorter
// list with shifted positions. `owned` keeps the variables and missions alive, while `missions`
// and the fields inside them are plain pointers.
std::optional<GeneratedMissions> MissionListFromJSONGenerator::GenerateList(
    const std::vector<MissionJSON>& listOfMissions, int seed, FloatVariable* currentScore,
    EventObjectScriptable* onEnemyKilled, FloatVariable* currentCombo, EventScriptable* onCollisionWithEnemy,
    EventObjectScriptable* onPickupCollected) {
  GeneratedMissions out;
  for (const MissionJSON& e : listOfMissions) {
    std::string type = e.missionType;
    // Types are compared in lower case. The unsigned char parameter matters, since tolower is
    // undefined for negative values other than EOF.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::shared_ptr<MissionSO> m;
    if (type == "collectpickup") {
      auto k = std::make_shared<MissionCollectPickupSO>();
      // At least 1, since a value left out of the document reads as 0 and would ask for nothing.
      k->numberToCollect = std::max(e.missionValue, 1);
      k->localizedTag = collectPickUpTag;
      k->pickupCollected = onPickupCollected;
      m = k;
    } else if (type == "achievepoints") {
      auto k = std::make_shared<MissionGetPointsSO>();
      k->pointsToGet = static_cast<float>(e.missionValue);
      k->currentScore = currentScore;
      k->localizedTag = achieveScoreTag;
      m = k;
    } else if (type == "killenemies") {
      auto k = std::make_shared<MissionGetKillsSO>();
      k->numberToKill = std::max(e.missionValue, 1);
      auto kills = CreateIntPref(e.missionUniqueID + "Kills", seed);
      k->currentAmountKilled = kills.get();
      out.owned.push_back(kills);
      k->killCollected = onEnemyKilled;
      k->localizedTag = killEnemiesTag;
      m = k;
    } else if (type == "getcombo") {
      auto k = std::make_shared<MissionGetComboSO>();
      k->comboToGet = static_cast<float>(e.missionValue);
      k->currentCombo = currentCombo;
      k->localizedTag = getComboTag;
      m = k;
    } else if (type == "loselife") {
      auto k = std::make_shared<MissionNoDamageSO>();
      k->onCollisionWithEnemy = onCollisionWithEnemy;
      k->localizedTag = dontloselifeTag;
      m = k;
    } else {
      log::error("Endless missions: \"{}\" ({}) is no mission type; the list is not built", e.missionType,
                 e.missionUniqueID);
      return std::nullopt;
    }
    m->setName("Endless." + e.missionUniqueID);
    m->rewardAmount = e.missionReward;
    auto completed = CreateBoolPref(e.missionUniqueID + "Completed", seed);
    auto claimed = CreateBoolPref(e.missionUniqueID + "Claimed", seed);
    m->missionCompleted = completed.get();
    m->rewardClaimed = claimed.get();
    out.owned.push_back(completed);
    out.owned.push_back(claimed);
    out.owned.push_back(m);
    out.missions.push_back(m.get());
  }
  return out;
}

// ------------------------------------------------------------------ the reader

Routine EndlessModeRemoteConfig::Load() { return applyAndFollow(0.2f, true); }

void EndlessModeRemoteConfig::UpdateEndlessModeMission() {
  GameConfigHandler* h = handler();
  if (!h) {
    log::warn("EndlessModeRemoteConfig on {}: no configuration handler", entityName());
    return;
  }
  // The default carries no missions, so if it comes back ApplyList() refuses it and the world
  // stays as it is.
  const MissionList list = h->GetJSONRemoteSettings<MissionList>("EndlessModeMissionList", MissionList{});
  ApplyList(list, localNow());
}

bool EndlessModeRemoteConfig::ApplyList(const MissionList& list, const DateTime& localDate) {
  if (!creatureToUpdate) {
    log::error("EndlessModeRemoteConfig on {} has no world to give its missions to", entityName());
    return false;
  }
  if (!list.hasMissions) {
    log::error("Endless missions: the document \"EndlessModeMissionList\" has no missions; the world keeps its own");
    return false;
  }
  const int seed = EndlessMissionSeed(localDate);
  EndlessMissionRandom random(static_cast<uint64_t>(seed));
  MissionListFromJSONGenerator generator;
  std::optional<GeneratedMissions> made = generator.GenerateList(list.missions, seed, currentScore, onEnemyKilled,
                                                                 currentCombo, onCollisionWithEnemy, onPickupCollected);
  if (!made) return false;
  std::vector<Asset*> drawn;
  for (int i : DrawEndlessMissions(static_cast<int>(made->missions.size()), numberOfMissions, random))
    drawn.push_back(made->missions[static_cast<size_t>(i)]);
  // The move transfers the shared pointers and not the objects, so the drawn pointers stay valid.
  // Earlier generations are kept as well, so missions the world received before do not die under
  // it when a new list arrives.
  generations_.push_back(std::move(*made));
  log::info("Endless missions for {}-{:02}-{:02}: {} of {} (seed {})", localDate.year, localDate.month, localDate.day,
            drawn.size(), list.missions.size(), seed);
  creatureToUpdate->UpdateMissions(drawn);
  return true;
}

void EndlessModeRemoteConfig::onDestroy() {
  // The world must not keep missions that go with this reader.
  auto ours = [this](const Asset* a) {
    for (const GeneratedMissions& g : generations_)
      if (std::find(g.missions.begin(), g.missions.end(), a) != g.missions.end()) return true;
    return false;
  };
  // The match is by address over the generations held here. A single hit empties the whole list; a
  // list with none of ours is left as it is.
  if (creatureToUpdate && std::any_of(creatureToUpdate->levelMissions.begin(), creatureToUpdate->levelMissions.end(), ours))
    creatureToUpdate->levelMissions.clear();
  ConfigReader::onDestroy();
}

DL_REGISTER_TYPE(EndlessModeRemoteConfig, ConfigReader) {
  t.field("creatureToUpdate", &EndlessModeRemoteConfig::creatureToUpdate);
  t.field("currentScore", &EndlessModeRemoteConfig::currentScore);
  t.field("onEnemyKilled", &EndlessModeRemoteConfig::onEnemyKilled);
  t.field("currentCombo", &EndlessModeRemoteConfig::currentCombo);
  t.field("onCollisionWithEnemy", &EndlessModeRemoteConfig::onCollisionWithEnemy);
  t.field("onPickupCollected", &EndlessModeRemoteConfig::onPickupCollected);
  t.field("numberOfMissions", &EndlessModeRemoteConfig::numberOfMissions).range(0, 100);
  t.method("UpdateEndlessModeMission", &EndlessModeRemoteConfig::UpdateEndlessModeMission);
}

}  // namespace dl
