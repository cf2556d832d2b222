#pragma once
// Where the outside services are and how they are reached: read from the "ServiceSettings" text
// resource (JSON), then from the environment (DASHLINE_REMOTE_CONFIG_URL, DASHLINE_ANALYTICS_URL,
// DASHLINE_ANALYTICS_GAME_KEY), so a developer points a build at a local server without editing content.
// Nothing here is ever logged in full: the project key stays out of every message.
#include <filesystem>
#include <map>
#include <string>

#include "engine/services/GamesServiceSettings.h"

namespace dl {

struct RemoteConfigSettings {
  std::string baseUrl;            // empty: every fetch fails and the game runs on its offline copy
  double timeoutSeconds = 2;
  // Build environment ("dev", "staging", "release") -> the service's environment identifier.
  std::map<std::string, std::string> environments;
};

struct AnalyticsSettings {
  std::string collectorUrl;       // empty: events stay in the local queue
  std::string gameKey;            // project key, sent as a header, never logged
  int batchSize = 50;
  double uploadIntervalSeconds = 10;
  size_t maxQueueBytes = 512 * 1024;  // the local queue drops its oldest events beyond this
};

struct ServiceSettings {
  std::filesystem::path dataDir;  // cached configuration and the analytics queue; empty: memory only
  RemoteConfigSettings remoteConfig;
  AnalyticsSettings analytics;
  GamesServiceSettings games;

  // Fields missing from `jsonText` keep their defaults; a text that does not read is logged and ignored.
  static ServiceSettings parse(const std::string& jsonText, const std::string& sourceName);
  // Applies the DASHLINE_* environment overrides.
  void applyEnvironmentOverrides();
  // The "ServiceSettings" text resource (defaults when it is missing), the overrides, and `dataDir`.
  static ServiceSettings load(const class TextResources& resources, std::filesystem::path dataDir);
};

}  // namespace dl
