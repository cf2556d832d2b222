/*
 * Keeps one saved integer per asset name and announces a name on the channel only while that
 * integer is not 1.
 */
#include "game/Objects/PowerUps/FirstEncounter.h"

#include <any>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/PrefsAccess.h"

namespace dl {

namespace {
std::string keyOf(const std::string& assetName) { return "firstMet." + assetName; }
}  // namespace

bool HasMet(Engine& engine, const std::string& assetName) {
  return prefs(engine).getInt(keyOf(assetName), 0) == 1;
}

bool ReportFirstEncounter(Engine& engine, const std::string& assetName) {
  if (assetName.empty() || HasMet(engine, assetName)) return false;
  auto* channel = engine.system<AssetDatabase>().get<EventObjectScriptable>(kFirstEncounterChannel);
  if (!channel) {
    log::warn("No \"{}\" channel: the first meeting of {} is not announced", kFirstEncounterChannel, assetName);
    // Returning before the flag is saved leaves the meeting open, so a later report can still
    // announce it.
    return false;
  }
  // Saved before the call, so a listener that reports the same name again gets false instead of
  // looping.
  prefs(engine).setInt(keyOf(assetName), 1);
  log::info("First meeting: {}", assetName);
  channel->Call(std::any(assetName));
  return true;
}

}  // namespace dl
