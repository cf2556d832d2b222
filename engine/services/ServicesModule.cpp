/*
 * Creates the service clients, several of them around one shared HTTP client, and drives them from
 * a single stage of the engine's frame. attach() registers poll() as that stage; poll() handles
 * the HTTP client first, then passes the frame's unscaled time step to the services that need
 * updating.
 */
#include "engine/services/ServicesModule.h"

#include "engine/platform/Clock.h"

namespace dl {

ServicesModule::ServicesModule(ServiceSettings settings)
    : settings_(std::move(settings)),
      http_(std::make_unique<HttpClient>()),
      remoteConfig_(std::make_unique<RemoteConfigService>(*http_, settings_.remoteConfig, settings_.dataDir)),
      analytics_(std::make_unique<AnalyticsService>(*http_, settings_.analytics, settings_.dataDir)),
      purchases_(std::make_unique<PurchaseService>(PurchaseSettings{}, settings_.dataDir)),
      notifications_(std::make_unique<LocalNotificationService>(settings_.dataDir, [this]() -> const Clock& {
        // Chosen at each call, because attach() sets engine_ after construction; until then
        // clock() is used.
        return engine_ ? engine_->system<WallClock>().get() : clock();
      })),
      games_(std::make_unique<LocalGamesService>(settings_.games, settings_.dataDir)),
      push_(std::make_unique<LocalPushService>(settings_.dataDir)),
      crash_(std::make_unique<CrashReporter>(settings_.dataDir)),
      platform_(std::make_unique<PlatformCalls>()) {}

// The clients go before the HTTP client they hold a reference to.
ServicesModule::~ServicesModule() {
  push_.reset();
  games_.reset();
  notifications_.reset();
  analytics_.reset();
  remoteConfig_.reset();
  http_.reset();
}

void ServicesModule::attach(Engine& e) {
  engine_ = &e;
  // The stage keeps a bare this, so the module has to exist for as long as the engine runs the
  // stage.
  e.addStage(Stage::Input, "services", [this](Engine& engine) { poll(engine); });
}

void ServicesModule::poll(Engine& e) {
  http_->poll();
  analytics_->update(e.time().unscaledDeltaTime);
  purchases_->update(e.time().unscaledDeltaTime);
  notifications_->update(e.time().unscaledDeltaTime);
  games_->update(e.time().unscaledDeltaTime);
  push_->update(e.time().unscaledDeltaTime);
}

}  // namespace dl
