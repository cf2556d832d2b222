#pragma once
// The outside services of one engine: the HTTP client, the remote-configuration client, the
// analytics client, the purchase client, the device's local notifications, push messaging, the
// crash reporter and the device's small calls (vibration, links). Added to the engine as a
// module, so its answers are delivered at the start of every frame (before any hook), and reached
// through `engine.module<ServicesModule>()`.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/GamesService.h"
#include "engine/services/HttpClient.h"
#include "engine/services/PurchaseService.h"
#include "engine/services/NotificationService.h"
#include "engine/services/PlatformCalls.h"
#include "engine/services/PushService.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServiceSettings.h"

namespace dl {

class ServicesModule : public EngineModule {
 public:
  explicit ServicesModule(ServiceSettings settings = {});
  ~ServicesModule() override;

  // Adds its input stage: answers of the outside services arrive there.
  void attach(Engine& e) override;
  void poll(Engine& e);

  HttpClient& http() { return *http_; }
  RemoteConfigService& remoteConfig() { return *remoteConfig_; }
  AnalyticsService& analytics() { return *analytics_; }
  PurchaseService& purchases() { return *purchases_; }
  NotificationService& notifications() { return *notifications_; }
  // The local stand-in behind notifications() (tests and the debug panel script the device with it).
  LocalNotificationService& localNotifications() { return *notifications_; }
  GamesService& games() { return *games_; }
  LocalPushService& push() { return *push_; }
  CrashReporter& crashReporter() { return *crash_; }
  PlatformCalls& platform() { return *platform_; }
  // The local games service (failures can be injected), or nullptr when another one is in use.
  LocalGamesService* localGames() { return dynamic_cast<LocalGamesService*>(games_.get()); }
  const ServiceSettings& settings() const { return settings_; }

 private:
  ServiceSettings settings_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<RemoteConfigService> remoteConfig_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<PurchaseService> purchases_;
  std::unique_ptr<LocalNotificationService> notifications_;
  Engine* engine_ = nullptr;  // its wall clock is the services' clock once attached
  std::unique_ptr<GamesService> games_;
  std::unique_ptr<LocalPushService> push_;
  std::unique_ptr<CrashReporter> crash_;
  std::unique_ptr<PlatformCalls> platform_;
};

}  // namespace dl
