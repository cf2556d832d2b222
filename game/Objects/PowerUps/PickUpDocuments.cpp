/*
 * Turns the two pick-up JSON documents into their structs through nlohmann's from_json hook, with
 * one checked number reader behind both.
 */
#include "game/Objects/PowerUps/PickUpDocuments.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace dl {

namespace {
// A null member counts as absent. The 1e9 limit keeps the callers' casts within a 32-bit int; the
// cast drops the fraction, so 2.9 gives 2.
double number(const nlohmann::json& j, const char* key, double absent) {
  if (!j.is_object()) throw std::runtime_error("the document is not a JSON object");
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return absent;
  if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
  double v = it->get<double>();
  if (!std::isfinite(v) || std::fabs(v) > 1e9) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
  return v;
}
}  // namespace

void from_json(const nlohmann::json& j, PowerUpInfo& r) {
  r.spawnWeight = static_cast<int>(number(j, "spawnWeight", 0));
  r.minimum = static_cast<int>(number(j, "minimum", 0));
  r.maximum = static_cast<int>(number(j, "maximum", 0));
  // Unlike a number, a name of the wrong type is ignored and does not throw.
  auto it = j.find("name");
  if (it != j.end() && it->is_string()) r.name = it->get<std::string>();
}

void from_json(const nlohmann::json& j, GlobalPickUpSpawnerSettingsJSON& r) {
  r.timeBetweenSpawns = static_cast<float>(number(j, "timeBetweenSpawns", 20));
  r.lifetime = static_cast<float>(number(j, "lifetime", 10));
}

}  // namespace dl
