#pragma once
// A configuration source: the remote service or the offline copy. Documents are JSON texts read into
// record types through nlohmann's from_json; a text that does not read as the record is logged and
// the caller's default is used, whichever source gave it.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace dl {

class IConfigHandler {
 public:
  virtual ~IConfigHandler() = default;
  virtual void LogLoadedInstanceName() = 0;
  virtual bool IsWorking() = 0;
  virtual void UpdateConfig() = 0;
  virtual int GetRemoteSettings(const std::string& id, int defaultValue) = 0;
  virtual std::string GetRemoteSettings(const std::string& id, const std::string& defaultValue) = 0;
  virtual float GetRemoteSettings(const std::string& id, float defaultValue) = 0;
  std::string GetRemoteSettings(const std::string& id, const char* defaultValue) {
    return GetRemoteSettings(id, std::string(defaultValue));
  }
  virtual bool CheckIfExist(const std::string& id) = 0;
  virtual bool HasReceivedLatestConfig() = 0;
  // The JSON text held under the key; nullopt when the source does not hold it.
  virtual std::optional<std::string> GetJSONText(const std::string& id) = 0;
  virtual const char* SourceName() const = 0;

  // The document under `settingName` read as T; `settingDefault` when absent or unreadable.
  template <class T> T GetJSONRemoteSettings(const std::string& settingName, T settingDefault) {
    std::optional<T> v = GetJSONRemoteSettings<T>(settingName);
    return v ? std::move(*v) : std::move(settingDefault);
  }
  // The document read as T, or nullopt (a document that does not read is logged).
  template <class T> std::optional<T> GetJSONRemoteSettings(const std::string& settingName) {
    std::optional<std::string> text = GetJSONText(settingName);
    if (!text) return std::nullopt;
    return ReadDocument<T>(settingName, *text, SourceName());
  }

  template <class T>
  static std::optional<T> ReadDocument(const std::string& key, const std::string& text, const char* source) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
      log::error("The configuration document \"{}\" from {} is not valid JSON; using the default", key, source);
      return std::nullopt;
    }
    try {
      return j.get<T>();
    } catch (const std::exception& e) {
      log::error("The configuration document \"{}\" from {} does not read ({}); using the default", key, source,
                 e.what());
      return std::nullopt;
    }
  }
};

}  // namespace dl
