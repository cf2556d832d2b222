/*
 * Loads a text resource into configDict and answers typed reads from it. Load registers the first
 * instance and keeps its entity across scene loads; it and UpdateConfig then pass the cleaned text
 * to InterpretConfig. That routine spreads its work over frames, so configDict can be half filled
 * while hasLoadedConfig is false, and callers must check that flag before they trust a missing
 * key. OnFetchedConfig tells listeners when the map is complete.
 */
#include "game/Objects/Configuration/Source/OfflineRemoteConfigController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "game/Objects/Configuration/Source/OfflineConfigText.h"
#include "game/Objects/Configuration/Source/PerEngine.h"

namespace dl {

OfflineRemoteConfigController* OfflineRemoteConfigController::instanceIn(const Engine& e) {
  return PerEngine<OfflineRemoteConfigController>::get(e);
}

std::string OfflineRemoteConfigController::RemoveUnwantedChars(std::string text) {
  return offlineconfig::RemoveUnwantedChars(std::move(text));
}

std::string OfflineRemoteConfigController::readResource() const {
  std::optional<std::string> text = textResources(Engine::current()).load(resourceName);
  if (!text) {
    log::error("The offline configuration \"{}\" could not be read; only defaults are left", resourceName);
    // An empty text still goes through interpretation: it ends with no settings, hasLoadedConfig
    // true and the event sent, so waiting loaders go on with their defaults.
    return {};
  }
  return *text;
}

Routine OfflineRemoteConfigController::Load() {
  OfflineRemoteConfigController* existing = instanceIn(engine());
  if (!existing) {
    PerEngine<OfflineRemoteConfigController>::set(engine(), this);
    // The entity must outlive scene changes because the registered pointer is shared across them.
    engine().keepAcrossLoads(entity());
  } else if (existing != this) {
    // A later instance removes itself before reading the resource. A repeated Load on the
    // registered instance passes both branches and interprets the text again.
    destroy();
    co_return;
  }
  co_await InterpretConfig(RemoveUnwantedChars(readResource()));
}

// The text is taken by value because the routine outlives the call that starts it.
Routine OfflineRemoteConfigController::InterpretConfig(std::string data) {
  // The number taken here identifies this run; it is compared after each wait, since runs share
  // configDict and the flag.
  uint64_t gen = ++generation_;
  hasLoadedConfig = false;
  std::vector<std::string> lines = offlineconfig::SplitLines(data);
  configDict.clear();
  int skipped = 0;
  std::string key, value;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) {
      // blank lines carry nothing
    } else if (!offlineconfig::SplitLine(line, key, value)) {
      log::error("Offline configuration line {} has no comma; skipped", i + 1);
      ++skipped;
    } else if (!configDict.emplace(key, value).second) {
      log::error("Offline configuration line {} repeats the key \"{}\"; the first one is kept", i + 1, key);
      ++skipped;
    }
    // The wait falls after indexes 0, 100, 200 and so on, so 250 lines take three waits. An
    // outdated run leaves here without touching the map, the flag or the event.
    if (i % 100 == 0) {
      co_await NextFrame{};
      if (gen != generation_) co_return;  // UpdateConfig started a newer one
    }
  }
  // The flag is set before the event so that listeners reading settings from their callback find
  // this source ready.
  hasLoadedConfig = true;
  log::info("Offline configuration: {} settings from \"{}\"{}", configDict.size(), resourceName,
            skipped ? fmt::format(" ({} lines skipped)", skipped) : std::string());
  OnFetchedConfig.invoke();
}

void OfflineRemoteConfigController::UpdateConfig() {
  log::info("Update config");
  // Until the new run finishes, this source reports not ready and GameConfigHandler skips it.
  startRoutine(InterpretConfig(RemoveUnwantedChars(readResource())));
}

void OfflineRemoteConfigController::LogLoadedInstanceName() { log::info("OfflineConfigController"); }

int OfflineRemoteConfigController::GetRemoteSettings(const std::string& id, int defaultValue) {
  auto it = configDict.find(id);
  if (it == configDict.end()) return defaultValue;
  // The stored text is parsed on each read and its type word is not kept: "5" serves as int, float
  // or string, while "5.5" read as int gives the default.
  return offlineconfig::ParseInt(it->second).value_or(defaultValue);
}

float OfflineRemoteConfigController::GetRemoteSettings(const std::string& id, float defaultValue) {
  auto it = configDict.find(id);
  if (it == configDict.end()) return defaultValue;
  return offlineconfig::ParseFloat(it->second).value_or(defaultValue);
}

std::string OfflineRemoteConfigController::GetRemoteSettings(const std::string& id, const std::string& defaultValue) {
  auto it = configDict.find(id);
  return it == configDict.end() ? defaultValue : it->second;
}

std::optional<std::string> OfflineRemoteConfigController::GetJSONText(const std::string& id) {
  auto it = configDict.find(id);
  // nullopt marks an absent key; a present text is returned unparsed, and ReadDocument judges
  // whether it is valid JSON.
  if (it == configDict.end()) return std::nullopt;
  return it->second;
}

// clearIf compares pointers, so destroying a duplicate does not remove the registered instance.
void OfflineRemoteConfigController::onDestroy() { PerEngine<OfflineRemoteConfigController>::clearIf(engine(), this); }

DL_REGISTER_TYPE(OfflineRemoteConfigController, AsyncLoader) {
  t.field("resourceName", &OfflineRemoteConfigController::resourceName);
  t.method("UpdateConfig", &OfflineRemoteConfigController::UpdateConfig);
}

}  // namespace dl
