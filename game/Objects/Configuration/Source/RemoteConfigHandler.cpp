/*
 * Fetches settings from the engine's remote service and reports whether they are usable and
 * recent. FetchConfig picks the environment, subscribes and starts the request; FetchCompleted
 * records the time and tells listeners. HasReceivedLatestConfig drives the cycle, since asking it
 * about old settings starts the next fetch. A completed fetch may have failed, so callers need
 * IsWorking as well. Without a services module, a simulated failure takes the same path, and
 * waiting loaders still finish.
 */
#include "game/Objects/Configuration/Source/RemoteConfigHandler.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/Objects/Configuration/Source/PerEngine.h"

namespace dl {

RemoteConfigHandler* RemoteConfigHandler::instanceIn(const Engine& e) { return PerEngine<RemoteConfigHandler>::get(e); }

RemoteConfigService* RemoteConfigHandler::service() const {
  auto* m = engine().module<ServicesModule>();
  return m ? &m->remoteConfig() : nullptr;
}

void RemoteConfigHandler::onCreate() {
  AsyncLoader::onCreate();
  if (auto* m = engine().module<ServicesModule>()) {
    const auto& envs = m->settings().remoteConfig.environments;
    auto pick = [&](std::string& field, const char* name) {
      // An id already set on the component wins; the services' settings fill in just the empty
      // ones.
      if (!field.empty()) return;
      auto it = envs.find(name);
      if (it != envs.end()) field = it->second;
    };
    pick(devEnviromentID, "dev");
    pick(stagingEnviromentID, "staging");
    pick(releaseEnviromentID, "release");
  }
}

void RemoteConfigHandler::onDestroy() {
  // The subscription's callback captures this, so it is dropped before the handler goes away.
  fetchSub_.reset();
  PerEngine<RemoteConfigHandler>::clearIf(engine(), this);
}

std::string RemoteConfigHandler::GetActivatedEnviroment() const {
  // The first flag that is set wins, in the order dev, staging, release. With none set the id is
  // empty.
  if (isDev && isDev->value) return devEnviromentID;
  if (isStaging && isStaging->value) return stagingEnviromentID;
  if (isRelease && isRelease->value) return releaseEnviromentID;
  return {};
}

void RemoteConfigHandler::FetchConfig() {
  response = ConfigResponse{};
  // Both flags change before the request starts: isFetching stops a second fetch from the polling
  // in Load, and hasReceived false withdraws the previous result.
  isFetching = true;
  hasReceived = false;
  RemoteConfigService* s = service();
  if (!s) {
    // No services in this engine: behave like a service that cannot be reached.
    startRoutine(failWithoutService());
    return;
  }
  // The environment id and the subscription must be in place before fetch, or the request could
  // use the wrong environment or complete unheard.
  s->setEnvironmentId(GetActivatedEnviroment());
  fetchSub_ = s->FetchCompleted.add([this](const ConfigResponse& r) { FetchCompleted(r); }, this);
  s->fetch();
}

Routine RemoteConfigHandler::failWithoutService() {
  // Waiting a frame keeps the failure asynchronous, so FetchConfig returns before the listeners
  // run.
  co_await NextFrame{};
  failedWithoutService_ = true;
  ConfigResponse r;
  r.status = ConfigRequestStatus::Failed;
  FetchCompleted(r);
}

void RemoteConfigHandler::FetchCompleted(const ConfigResponse& r) {
  fetchSub_.reset();
  isFetching = false;
  // This is set for a failed fetch too: it means an answer came, not that the settings are good.
  hasReceived = true;
  // A service without this key yields "No name", which IsWorking takes as a sign that no usable
  // settings were loaded.
  enviroment = GetRemoteSettings("EnviromentName", std::string("No name"));
  log::info("Fetch completed - Loaded {} Enviroment", enviroment);
  response = r;
  lastUpdate = clock().nowLocal();
  // Listeners run last because they may ask for freshness, which depends on the flags and
  // lastUpdate set above.
  OnFetchedConfig.invoke();
}

bool RemoteConfigHandler::IsWorking() {
  RemoteConfigService* s = service();
  // The service's own status decides when there is one; the local flag stands in for it otherwise.
  if (s ? s->requestStatus() == ConfigRequestStatus::Failed : failedWithoutService_) return false;
  return enviroment != "No name";
}

bool RemoteConfigHandler::HasReceivedLatestConfig() {
  if (isFetching) return false;
  if (hasReceived) {
    // The duration is in seconds, so 90 seconds become 1.5 minutes. A failed answer ages in the
    // same way, which spaces out the retries made through this method.
    double minutes = std::chrono::duration<double>(clock().nowLocal() - lastUpdate).count() / 60.0;
    if (minutes < kFreshMinutes) return true;
  }
  FetchConfig();
  return false;
}

void RemoteConfigHandler::UpdateConfig() {
  // This fetches whatever the age of the settings, but leaves a running request alone.
  if (!isFetching) FetchConfig();
}

Routine RemoteConfigHandler::Load() {
  RemoteConfigHandler* existing = instanceIn(engine());
  if (existing && existing != this) {
    // A duplicate, for instance from a scene loaded again, makes the registered handler fetch anew
    // and then removes its whole entity.
    if (!existing->isFetching) existing->FetchConfig();
    entity().destroy();
    co_return;
  }
  PerEngine<RemoteConfigHandler>::set(engine(), this);
  engine().keepAcrossLoads(entity());
  if (!isFetching) FetchConfig();
  while (!HasReceivedLatestConfig() && !engine().quitRequested()) co_await NextFrame{};
  // Zero or a negative interval turns the periodic check off; settings are then renewed when
  // someone asks for them.
  if (freshnessCheckSeconds > 0) startRoutine(keepFresh());
}

Routine RemoteConfigHandler::keepFresh() {
  for (;;) {
    co_await WaitRealSeconds{freshnessCheckSeconds};
    // The result is ignored on purpose: the call matters for the fetch it starts once the settings
    // are too old.
    HasReceivedLatestConfig();
  }
}

void RemoteConfigHandler::LogLoadedInstanceName() { log::info("RemoteConfigHandler"); }

bool RemoteConfigHandler::CheckIfExist(const std::string& id) {
  RemoteConfigService* s = service();
  // Without a service no key exists, so GameConfigHandler moves on to the offline copy.
  return s && s->hasKey(id);
}

int RemoteConfigHandler::GetRemoteSettings(const std::string& id, int defaultValue) {
  RemoteConfigService* s = service();
  // The getters check neither freshness nor status; GameConfigHandler does that before it calls
  // them.
  return s ? s->getInt(id, defaultValue) : defaultValue;
}

float RemoteConfigHandler::GetRemoteSettings(const std::string& id, float defaultValue) {
  RemoteConfigService* s = service();
  return s ? s->getFloat(id, defaultValue) : defaultValue;
}

std::string RemoteConfigHandler::GetRemoteSettings(const std::string& id, const std::string& defaultValue) {
  RemoteConfigService* s = service();
  return s ? s->getString(id, defaultValue) : defaultValue;
}

std::optional<std::string> RemoteConfigHandler::GetJSONText(const std::string& id) {
  RemoteConfigService* s = service();
  // The key is tested first because the "{}" fallback would otherwise pass for a real, empty
  // document and hide the caller's default.
  if (!s || !s->hasKey(id)) return std::nullopt;
  return s->getJson(id, "{}");
}

DL_REGISTER_TYPE(RemoteConfigHandler, AsyncLoader) {
  t.field("isStaging", &RemoteConfigHandler::isStaging);
  t.field("isDev", &RemoteConfigHandler::isDev);
  t.field("isRelease", &RemoteConfigHandler::isRelease);
  t.field("devEnviromentID", &RemoteConfigHandler::devEnviromentID);
  t.field("releaseEnviromentID", &RemoteConfigHandler::releaseEnviromentID);
  t.field("stagingEnviromentID", &RemoteConfigHandler::stagingEnviromentID);
  t.field("freshnessCheckSeconds", &RemoteConfigHandler::freshnessCheckSeconds);
  t.method("UpdateConfig", &RemoteConfigHandler::UpdateConfig);
  t.method("RefreshConfig", &RemoteConfigHandler::RefreshConfig);
}

}  // namespace dl
