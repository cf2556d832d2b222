#pragma once
// The two pick-up configuration documents: "<prefix>PickUpSettings" (one per kind) and
// "GlobalPickUpSpawnerSettings". A missing number reads as 0; a member of the wrong type makes the
// document unreadable (the source logs it and the reader keeps its defaults); the spawner settings
// keep 20 s and 10 s for a member left out.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace dl {

struct PowerUpInfo {
  int spawnWeight = 0;
  std::string name;  // not used
  int minimum = 0;
  int maximum = 0;
};

struct GlobalPickUpSpawnerSettingsJSON {
  float timeBetweenSpawns = 20;
  float lifetime = 10;
};

void from_json(const nlohmann::json& j, PowerUpInfo& r);
void from_json(const nlohmann::json& j, GlobalPickUpSpawnerSettingsJSON& r);

}  // namespace dl
