/*
 * Builds the service settings in layers: struct defaults, then the JSON text, then environment
 * variables, then the caller's data folder. load() applies them in that order, so a variable wins
 * over the text. parse() covers the first two layers and corrects out-of-range numbers; a text
 * that is not a JSON object yields the defaults.
 */
#include "engine/services/ServiceSettings.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/TextResources.h"

namespace dl {

namespace {
template <typename T> void take(const nlohmann::json& o, const char* key, T& out, const std::string& src) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return;
  // get() throws before the assignment takes place, so a value of the wrong type leaves the
  // default in out. The message names the key but not the value.
  try {
    out = it->get<T>();
  } catch (const std::exception&) {
    log::warn("{}: \"{}\" has the wrong type; using its default", src, key);
  }
}
}  // namespace

ServiceSettings ServiceSettings::parse(const std::string& jsonText, const std::string& src) {
  ServiceSettings s;
  nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::error("{}: not a JSON object; the services use their defaults", src);
    return s;
  }
  if (auto rc = j.find("remoteConfig"); rc != j.end() && rc->is_object()) {
    take(*rc, "baseUrl", s.remoteConfig.baseUrl, src);
    take(*rc, "timeoutSeconds", s.remoteConfig.timeoutSeconds, src);
    // Entries whose value is not a string are left out without a message.
    if (auto env = rc->find("environments"); env != rc->end() && env->is_object())
      for (auto& [k, v] : env->items())
        if (v.is_string()) s.remoteConfig.environments[k] = v.get<std::string>();
  }
  if (auto an = j.find("analytics"); an != j.end() && an->is_object()) {
    take(*an, "collectorUrl", s.analytics.collectorUrl, src);
    take(*an, "gameKey", s.analytics.gameKey, src);
    take(*an, "batchSize", s.analytics.batchSize, src);
    take(*an, "uploadIntervalSeconds", s.analytics.uploadIntervalSeconds, src);
    take(*an, "maxQueueBytes", s.analytics.maxQueueBytes, src);
  }
  if (auto gs = j.find("gamesService"); gs != j.end()) s.games = GamesServiceSettings::fromJson(*gs, src);
  // A timeout of 0 or 90 becomes 2 and a batch size of 0 becomes 50, but a queue limit of 500 is
  // raised to the 1024 minimum, not to its default.
  if (s.remoteConfig.timeoutSeconds <= 0 || s.remoteConfig.timeoutSeconds > 60) s.remoteConfig.timeoutSeconds = 2;
  if (s.analytics.batchSize < 1) s.analytics.batchSize = 50;
  if (s.analytics.uploadIntervalSeconds < 0.1) s.analytics.uploadIntervalSeconds = 10;
  if (s.analytics.maxQueueBytes < 1024) s.analytics.maxQueueBytes = 1024;
  return s;
}

ServiceSettings ServiceSettings::load(const TextResources& resources, std::filesystem::path dataDir) {
  ServiceSettings s;
  if (resources.exists("ServiceSettings")) s = parse(resources.load("ServiceSettings").value_or("{}"), "ServiceSettings");
  else log::warn("No \"ServiceSettings\" text resource: no remote configuration or analytics address is set");
  s.applyEnvironmentOverrides();
  s.dataDir = std::move(dataDir);
  return s;
}

void ServiceSettings::applyEnvironmentOverrides() {
  // getenv() gives null only for an unset variable. One that is set but empty still applies and
  // blanks the address, so fetches are refused.
  if (const char* v = std::getenv("DASHLINE_REMOTE_CONFIG_URL")) remoteConfig.baseUrl = v;
  if (const char* v = std::getenv("DASHLINE_ANALYTICS_URL")) analytics.collectorUrl = v;
  if (const char* v = std::getenv("DASHLINE_ANALYTICS_GAME_KEY")) analytics.gameKey = v;
  games.applyEnvironmentOverrides();
}

}  // namespace dl
