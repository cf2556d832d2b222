#pragma once
// The offline half of the configuration: the "config" text resource, cleaned and interpreted a
// hundred lines a frame into a key -> value map. Always working; it has its latest settings once an
// interpretation has finished.
#include <map>
#include <string>

#include "engine/core/Callbacks.h"
#include "game/HelperScripts/Loading/Loaders.h"
#include "game/Objects/Configuration/Source/IConfigHandler.h"

namespace dl {

class OfflineRemoteConfigController : public AsyncLoader, public IConfigHandler {
 public:
  std::map<std::string, std::string> configDict;
  bool hasLoadedConfig = false;
  CallbackList<> OnFetchedConfig;
  std::string resourceName = "config";  // the text resource read

  static OfflineRemoteConfigController* instanceIn(const Engine& e);

  Routine Load() override;
  Routine InterpretConfig(std::string data);
  static std::string RemoveUnwantedChars(std::string text);

  void LogLoadedInstanceName() override;
  bool IsWorking() override { return true; }
  void UpdateConfig() override;
  int GetRemoteSettings(const std::string& id, int defaultValue) override;
  std::string GetRemoteSettings(const std::string& id, const std::string& defaultValue) override;
  float GetRemoteSettings(const std::string& id, float defaultValue) override;
  using IConfigHandler::GetRemoteSettings;
  bool CheckIfExist(const std::string& id) override { return configDict.count(id) > 0; }
  bool HasReceivedLatestConfig() override { return hasLoadedConfig; }
  std::optional<std::string> GetJSONText(const std::string& id) override;
  const char* SourceName() const override { return "the offline copy"; }

 protected:
  void onDestroy() override;

 private:
  std::string readResource() const;
  uint64_t generation_ = 0;  // a newer interpretation makes a running one stop
};

}  // namespace dl
