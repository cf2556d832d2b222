#pragma once
// The games-service project: its achievements and leaderboards (identifiers, names, totals), read from
// the "gamesService" member of the "ServiceSettings" resource, and failures asked for by the
// DASHLINE_GAMES_FAIL environment variable ("signIn,submit": every such request fails).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace dl {

struct AchievementDefinition {
  std::string id;
  std::string name;         // shown by the game (a localization key of the game's tables)
  std::string description;
  int totalSteps = 1;
};

struct LeaderboardDefinition {
  std::string id;
  std::string name;
};

struct GamesServiceSettings {
  std::vector<AchievementDefinition> achievements;
  std::vector<LeaderboardDefinition> leaderboards;
  std::string accountName = "Player";  // the name of the device's account once signed in
  double answerDelaySeconds = 0.3;
  std::vector<std::string> failing;    // request kinds that always fail

  // Members that do not read are logged (under `source`) and left at their defaults.
  static GamesServiceSettings fromJson(const nlohmann::json& j, const std::string& source);
  void applyEnvironmentOverrides();
};

}  // namespace dl
