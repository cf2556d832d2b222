#pragma once
// The facade every configuration read goes through. It picks the source per read: the remote settings
// while the remote source works, has fresh settings and holds the key; else the offline copy once it
// is loaded and holds the key; else the caller's default. OnFetchedInfo follows both sources.
#include <optional>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "game/Objects/Configuration/Source/IConfigHandler.h"

namespace dl {

class RemoteConfigHandler;
class OfflineRemoteConfigController;

class GameConfigHandler : public Component {
 public:
  RemoteConfigHandler* remoteConfig = nullptr;
  OfflineRemoteConfigController* offlineConfig = nullptr;
  CallbackList<> OnFetchedInfo;

  static GameConfigHandler* instanceIn(const Engine& e);

  // The selected source: the remote one while it works, else the offline copy (nullptr without either).
  IConfigHandler* GetConfig() const;
  bool HasReceivedLatestConfig() const;

  int GetRemoteSettings(const std::string& id, int defaultValue) const;
  float GetRemoteSettings(const std::string& id, float defaultValue) const;
  std::string GetRemoteSettings(const std::string& id, const std::string& defaultValue) const;
  std::string GetRemoteSettings(const std::string& id, const char* defaultValue) const {
    return GetRemoteSettings(id, std::string(defaultValue));
  }
  template <class T> T GetJSONRemoteSettings(const std::string& id, T settingDefault) const {
    std::optional<T> v = GetJSONRemoteSettings<T>(id);
    return v ? std::move(*v) : std::move(settingDefault);
  }
  // Without a default: nullopt when neither source holds a readable document.
  template <class T> std::optional<T> GetJSONRemoteSettings(const std::string& id) const {
    if (IConfigHandler* src = jsonSource(id)) return src->GetJSONRemoteSettings<T>(id);
    return std::nullopt;
  }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  IConfigHandler* remoteIfFresh(const std::string& id) const;
  IConfigHandler* jsonSource(const std::string& id) const;
  SubscriptionBag subs_;
  bool single_ = false;
};

}  // namespace dl
