/*
 * Copies pick-up tuning from the selected source into shared data assets, and leaves them alone
 * unless that source reports that it is working. A kind without a document is skipped and keeps
 * its values, while the global interval and lifetime fall back to built-in defaults.
 */
#include "game/Objects/Configuration/Readers/PickUpSpawnerRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/PowerUps/PickUpDocuments.h"
#include "game/Objects/PowerUps/PowerUps.h"

namespace dl {

void PickUpSpawnerRemoteConfig::GetConfigSettings() {
  IConfigHandler* src = selected();
  GameConfigHandler* h = handler();
  if (!src || !h || !src->IsWorking()) return;
  for (PowerUpInfoScriptable* p : powerUps) {
    if (!p) continue;
    // The key is the kind's prefix plus a fixed ending: a prefix of "Shield" would ask for
    // "ShieldPickUpSettings".
    if (auto doc = h->GetJSONRemoteSettings<PowerUpInfo>(p->powerUpRemoteConfigName + "PickUpSettings"))
      p->FillFromRemoteConfig(*doc);
  }
  GlobalPickUpSpawnerSettingsJSON g = h->GetJSONRemoteSettings(
      "GlobalPickUpSpawnerSettings", GlobalPickUpSpawnerSettingsJSON{kDefaultTimeBetweenSpawns, kDefaultLifetime});
  // An interval of 0 or less would place a pick-up every frame.
  if (!(g.timeBetweenSpawns > 0)) {
    // The negated comparison also catches NaN. Only the interval is replaced: with -5 and a
    // lifetime of 8, the result is 20 and 8.
    log::error("\"GlobalPickUpSpawnerSettings\": timeBetweenSpawns {} is not above 0; using {}", g.timeBetweenSpawns,
               kDefaultTimeBetweenSpawns);
    g.timeBetweenSpawns = kDefaultTimeBetweenSpawns;
  }
  // Either target may be left unset; the other is still written.
  if (pickUpSpawnerTimeBetweenSpawns) pickUpSpawnerTimeBetweenSpawns->SetValue(g.timeBetweenSpawns);
  if (pickUpLifetimeTime) pickUpLifetimeTime->SetValue(g.lifetime);
  log::info("Pick-ups: one every {} s, lasting {} s ({})", g.timeBetweenSpawns, g.lifetime, src->SourceName());
}

DL_REGISTER_TYPE(PickUpSpawnerRemoteConfig, ConfigReader) {
  t.field("pickUpSpawnerTimeBetweenSpawns", &PickUpSpawnerRemoteConfig::pickUpSpawnerTimeBetweenSpawns);
  t.field("pickUpLifetimeTime", &PickUpSpawnerRemoteConfig::pickUpLifetimeTime);
  t.field("powerUps", &PickUpSpawnerRemoteConfig::powerUps);
  t.method("GetConfigSettings", &PickUpSpawnerRemoteConfig::GetConfigSettings);
}

}  // namespace dl
