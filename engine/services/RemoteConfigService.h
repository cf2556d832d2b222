#pragma once
// The remote-configuration service client: fetches the settings of one environment over HTTP
// (GET <baseUrl>/environments/<id>/settings, a JSON object of key -> value) and answers typed reads
// of them. The fetch-completed notification comes on a later frame through the HTTP client's queue.
// The last successful body of each environment is kept in the data folder; a failed fetch falls back
// to it (origin Cached) when nothing fresher is in memory.
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Callbacks.h"
#include "engine/services/ServiceSettings.h"

namespace dl {

class HttpClient;

enum class ConfigOrigin : int { Default = 0, Cached = 1, Remote = 2 };
enum class ConfigRequestStatus : int { None = 0, Failed = 1, Success = 2, Pending = 3 };

struct ConfigResponse {
  ConfigOrigin origin = ConfigOrigin::Default;
  ConfigRequestStatus status = ConfigRequestStatus::None;
  nlohmann::json body;  // the settings object (null when there is none)
  std::map<std::string, std::string> headers;
};

class RemoteConfigService {
 public:
  RemoteConfigService(HttpClient& http, RemoteConfigSettings settings, std::filesystem::path dataDir);

  void setEnvironmentId(std::string id) { environmentId_ = std::move(id); }
  const std::string& environmentId() const { return environmentId_; }
  void setBaseUrl(std::string url) { settings_.baseUrl = std::move(url); }
  const RemoteConfigSettings& settings() const { return settings_; }

  // Starts a fetch of the current environment; FetchCompleted follows on a later frame.
  void fetch();
  CallbackList<const ConfigResponse&> FetchCompleted;

  ConfigRequestStatus requestStatus() const { return status_; }
  ConfigOrigin origin() const { return origin_; }
  int fetchesCompleted() const { return completed_; }

  bool hasKey(const std::string& key) const;
  int getInt(const std::string& key, int def) const;
  float getFloat(const std::string& key, float def) const;
  std::string getString(const std::string& key, const std::string& def) const;
  // The key's value as JSON text (a string value is given as written); `def` when absent.
  std::string getJson(const std::string& key, const std::string& def = "{}") const;
  const nlohmann::json& settingsObject() const { return settingsObj_; }

  std::filesystem::path cachePath(const std::string& environmentId) const;

 private:
  void complete(const std::string& env, bool ok, nlohmann::json body, std::map<std::string, std::string> headers,
                const std::string& why);
  bool loadCache(const std::string& env, nlohmann::json& out) const;
  void saveCache(const std::string& env, const nlohmann::json& body) const;

  HttpClient& http_;
  RemoteConfigSettings settings_;
  std::filesystem::path dataDir_;
  std::string environmentId_;
  std::string settingsEnv_;          // the environment the held settings belong to
  nlohmann::json settingsObj_ = nlohmann::json::object();
  ConfigRequestStatus status_ = ConfigRequestStatus::None;
  ConfigOrigin origin_ = ConfigOrigin::Default;
  int completed_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // answers arriving after destruction are dropped
};

}  // namespace dl
