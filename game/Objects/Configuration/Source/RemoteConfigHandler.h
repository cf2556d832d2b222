#pragma once
// The remote half of the configuration: fetches the settings of the environment chosen by the build
// flags from the remote-configuration service (the engine's services module) and answers reads from
// them. Settings count as fresh for five minutes; reading HasReceivedLatestConfig after that starts a
// new fetch. A failed fetch still counts as received, and the source then reports not working.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/platform/Clock.h"
#include "engine/services/RemoteConfigService.h"
#include "game/HelperScripts/Loading/Loaders.h"
#include "game/Objects/Configuration/Source/IConfigHandler.h"

namespace dl {

class BoolVariable;

class RemoteConfigHandler : public AsyncLoader, public IConfigHandler {
 public:
  static constexpr double kFreshMinutes = 5.0;

  std::string enviroment;
  CallbackList<> OnFetchedConfig;
  BoolVariable* isStaging = nullptr;
  BoolVariable* isDev = nullptr;
  BoolVariable* isRelease = nullptr;
  // The service's environment identifiers; taken from the service settings when left empty.
  std::string devEnviromentID, releaseEnviromentID, stagingEnviromentID;
  ConfigResponse response;
  TimePoint lastUpdate{};
  bool isFetching = false;
  bool hasReceived = false;
  // How often (real seconds) the handler itself asks whether its settings are fresh, so a running game
  // fetches again once they are five minutes old even when no reader happens to read; 0: never.
  float freshnessCheckSeconds = 5;

  static RemoteConfigHandler* instanceIn(const Engine& e);

  Routine Load() override;
  std::string GetActivatedEnviroment() const;
  void FetchConfig();
  void RefreshConfig() { UpdateConfig(); }

  void LogLoadedInstanceName() override;
  bool IsWorking() override;
  void UpdateConfig() override;
  int GetRemoteSettings(const std::string& id, int defaultValue) override;
  std::string GetRemoteSettings(const std::string& id, const std::string& defaultValue) override;
  float GetRemoteSettings(const std::string& id, float defaultValue) override;
  using IConfigHandler::GetRemoteSettings;
  bool CheckIfExist(const std::string& id) override;
  bool HasReceivedLatestConfig() override;
  std::optional<std::string> GetJSONText(const std::string& id) override;
  const char* SourceName() const override { return "the remote configuration"; }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  RemoteConfigService* service() const;
  void FetchCompleted(const ConfigResponse& r);
  Routine failWithoutService();
  Routine keepFresh();
  Subscription fetchSub_;
  bool failedWithoutService_ = false;
};

}  // namespace dl
