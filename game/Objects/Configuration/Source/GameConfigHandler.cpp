/*
 * Routes setting reads to the remote or the offline source found on the same entity. onCreate
 * registers the one handler of the engine and passes both sources' fetch events on through
 * OnFetchedInfo. The typed getters and jsonSource try remoteIfFresh first and then the offline
 * copy, so the choice is made anew for each key. Asking about freshness can itself start a remote
 * fetch, so these reads are not free of side effects.
 */
#include "game/Objects/Configuration/Source/GameConfigHandler.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Configuration/Source/OfflineRemoteConfigController.h"
#include "game/Objects/Configuration/Source/PerEngine.h"
#include "game/Objects/Configuration/Source/RemoteConfigHandler.h"

namespace dl {

GameConfigHandler* GameConfigHandler::instanceIn(const Engine& e) { return PerEngine<GameConfigHandler>::get(e); }

void GameConfigHandler::onCreate() {
  // A second handler leaves before it registers or subscribes, so the first one stays in charge
  // and events are not relayed twice.
  if (GameConfigHandler* other = instanceIn(engine()); other && other != this) {
    destroy();
    return;
  }
  PerEngine<GameConfigHandler>::set(engine(), this);
  single_ = true;
  remoteConfig = getComponent<RemoteConfigHandler>();
  offlineConfig = getComponent<OfflineRemoteConfigController>();
  // Either source may be absent; the subscriptions go into subs_ because the lambdas capture this
  // and must end with the handler.
  if (remoteConfig) subs_.add(remoteConfig->OnFetchedConfig.add([this] { OnFetchedInfo.invoke(); }, this));
  if (offlineConfig) subs_.add(offlineConfig->OnFetchedConfig.add([this] { OnFetchedInfo.invoke(); }, this));
  if (!remoteConfig && !offlineConfig) log::error("{}: GameConfigHandler finds no configuration source on its entity", entityName());
}

void GameConfigHandler::onDestroy() {
  // Subscriptions go first, so a source that outlives this handler cannot call into it. A rejected
  // duplicate has single_ false and leaves the registration alone.
  subs_.clear();
  if (single_) PerEngine<GameConfigHandler>::clearIf(engine(), this);
}

IConfigHandler* GameConfigHandler::GetConfig() const {
  // This checks that the remote source works, not that its settings are fresh or hold a given key;
  // callers must test the result for null and for readiness.
  if (remoteConfig && remoteConfig->IsWorking()) return remoteConfig;
  return offlineConfig;
}

bool GameConfigHandler::HasReceivedLatestConfig() const {
  // Both are asked: the remote source's answer is what keeps it fresh.
  bool remote = remoteConfig && remoteConfig->HasReceivedLatestConfig();
  bool offline = offlineConfig && offlineConfig->HasReceivedLatestConfig();
  return remote || offline;
}

IConfigHandler* GameConfigHandler::remoteIfFresh(const std::string& id) const {
  // The order counts: a source that is not working is not asked for freshness, so a read does not
  // restart a failed fetch. With stale settings the freshness call starts a fetch and returns
  // false, and reads use the offline copy meanwhile.
  if (remoteConfig && remoteConfig->IsWorking() && remoteConfig->HasReceivedLatestConfig() && remoteConfig->CheckIfExist(id))
    return remoteConfig;
  return nullptr;
}

IConfigHandler* GameConfigHandler::jsonSource(const std::string& id) const {
  // The source is picked by key presence, before the text is parsed. A remote document that does
  // not read therefore gives nullopt, even if the offline copy holds a good one.
  if (IConfigHandler* r = remoteIfFresh(id)) return r;
  if (offlineConfig && offlineConfig->IsWorking() && offlineConfig->HasReceivedLatestConfig() && offlineConfig->CheckIfExist(id))
    return offlineConfig;
  return nullptr;
}

int GameConfigHandler::GetRemoteSettings(const std::string& id, int defaultValue) const {
  // A key held by both sources gives the remote value. An offline text that is no whole int, such
  // as "abc", still ends in the caller's default.
  if (IConfigHandler* r = remoteIfFresh(id)) return r->GetRemoteSettings(id, defaultValue);
  if (offlineConfig && offlineConfig->HasReceivedLatestConfig() && offlineConfig->CheckIfExist(id))
    return offlineConfig->GetRemoteSettings(id, defaultValue);
  return defaultValue;
}

float GameConfigHandler::GetRemoteSettings(const std::string& id, float defaultValue) const {
  if (IConfigHandler* r = remoteIfFresh(id)) return r->GetRemoteSettings(id, defaultValue);
  if (offlineConfig && offlineConfig->HasReceivedLatestConfig() && offlineConfig->CheckIfExist(id))
    return offlineConfig->GetRemoteSettings(id, defaultValue);
  return defaultValue;
}

std::string GameConfigHandler::GetRemoteSettings(const std::string& id, const std::string& defaultValue) const {
  if (IConfigHandler* r = remoteIfFresh(id)) return r->GetRemoteSettings(id, defaultValue);
  if (offlineConfig && offlineConfig->HasReceivedLatestConfig() && offlineConfig->CheckIfExist(id))
    return offlineConfig->GetRemoteSettings(id, defaultValue);
  return defaultValue;
}

DL_REGISTER_TYPE(GameConfigHandler, Component) {}

}  // namespace dl
