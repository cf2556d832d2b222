/*
 * Turns parsed JSON into the plain records that the configuration readers copy from. Each
 * conversion first checks that it was handed an object, then pulls members through the shared
 * helpers below. Outer records build their inner ones by converting each array element in turn, so
 * a level flow reads waves and a wave reads steps. A bad shape is reported by throwing, so one bad
 * step abandons the whole level flow instead of being left out of it.
 */
#include "game/Objects/Configuration/Readers/ConfigDocuments.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace dl {

namespace {
const nlohmann::json& object(const nlohmann::json& j, const char* what) {
  if (!j.is_object()) throw std::runtime_error(std::string(what) + " is not a JSON object");
  return j;
}
// Absent or null: 0. A number that is not finite or out of range, or any other type: unreadable.
float number(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return 0;
  if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
  double v = it->get<double>();
  // NaN compares false with everything, so the range test alone would let it through; the finite
  // test has to be there as well.
  if (!std::isfinite(v) || std::fabs(v) > 1e9) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
  return static_cast<float>(v);
}
// Reads through number(), so an absent or null member gives 0 and the fraction is cut toward zero:
// 2.9 becomes 2 and -2.9 becomes -2. The 1e9 limit keeps the cast inside the range of int.
int integer(const nlohmann::json& j, const char* key) {
  double v = number(j, key);
  if (std::fabs(v) > 1e9) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
  return static_cast<int>(v);
}
// An empty result means absent or null, which stays distinct from an empty string; the caller
// decides whether that is an error, a default or a value to keep.
std::optional<std::string> text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
  return it->get<std::string>();
}
// Unlike the number and text helpers, this one does not accept an absent member, though an empty
// array is fine. The result refers into j, so j must outlive its use.
const nlohmann::json& array(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not an array");
  return *it;
}
}  // namespace

void from_json(const nlohmann::json& j, Dutso& d) {
  object(j, "DutsoSettings");
  d.speed = number(j, "speed");
  d.rotation_speed = number(j, "rotation_speed");
}

void from_json(const nlohmann::json& j, Duotso& d) {
  object(j, "DuotsuSettings");
  d.speed = number(j, "speed");
  d.rotation_speed = number(j, "rotation_speed");
}

void from_json(const nlohmann::json& j, ArcadeStepRecord& r) {
  object(j, "a step record");
  std::optional<std::string> t = text(j, "type");
  if (!t) throw std::runtime_error("a step record has no \"type\"");
  r.type = *t;
  r.enemy_type = text(j, "enemy_type");
  r.number_to_spawn = integer(j, "number_to_spawn");
  r.time_between_spawn = integer(j, "time_between_spawn");
  r.spawns_per_kill = integer(j, "spawns_per_kill");
  r.number_to_kill = integer(j, "number_to_kill");
}

void from_json(const nlohmann::json& j, ArcadeWaveRecord& r) {
  object(j, "a \"LevelFlow\" entry");
  // Emptied first because the loop appends; reading into a record that already holds steps would
  // otherwise add to them.
  r.Wave.clear();
  for (const auto& rec : array(j, "Wave")) r.Wave.push_back(rec.get<ArcadeStepRecord>());
}

void from_json(const nlohmann::json& j, LevelInformation& r) {
  object(j, "ArcadeLevelFlow");
  r.LevelFlow.clear();
  for (const auto& w : array(j, "LevelFlow")) r.LevelFlow.push_back(w.get<ArcadeWaveRecord>());
}

namespace VMRemoteConfig {
void from_json(const nlohmann::json& j, CreatureRemoteConfig& r) {
  object(j, "a creature document");
  r.creatureName = text(j, "creatureName").value_or("");
}

// Each member is overwritten, so a stat left out of the document becomes 0 and does not keep what
// r held.
void from_json(const nlohmann::json& j, PlayerDefaults& r) {
  object(j, "PlayerDefaults");
  r.name = text(j, "name").value_or("");
  r.expLevelStep = integer(j, "expLevelStep");
  r.speedMultiplier = number(j, "speedMultiplier");
  r.staminMultiplier = number(j, "staminMultiplier");
  r.healthBaseState = integer(j, "healthBaseState");
  r.staminaBaseState = integer(j, "staminaBaseState");
  r.speedBaseState = integer(j, "speedBaseState");
  r.staminaMaxState = integer(j, "staminaMaxState");
  r.speedMaxState = integer(j, "speedMaxState");
  r.healthMaxState = integer(j, "healthMaxState");
}
}  // namespace VMRemoteConfig

}  // namespace dl
