/*
 * Sends the game's analytics events, each built from the state at the moment of sending. The
 * components look the client up through analyticsOf() each time and skip the event on nullptr, so
 * none of them keeps a pointer to it. Level events take their index and name from
 * selectedWorldForAnalytics(), which asks the creature selector anew on each call.
 * GameAnalyticsInit has to run before events are expected from code that uses the design event
 * sink, because it installs that sink.
 */
#include "game/Objects/Services/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Presentation/PresentationServices.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

AnalyticsService* analyticsOf(const Component& c) {
  auto* m = c.engine().module<ServicesModule>();
  return m ? &m->analytics() : nullptr;
}

// Index and name are filled separately: with a selector but no selected creature, the index is
// whatever the selector reports and the name stays empty, so an event id such as "LEVEL:TIME:"
// ends at its colon.
WorldForAnalytics selectedWorldForAnalytics() {
  WorldForAnalytics w;
  CreatureSelectorHandler* sel = CreatureSelectorHandler::instance();
  if (!sel) return w;
  w.index = sel->GetSelectedCreatureIndex();
  if (CreatureInformation* c = sel->GetSelectedCreature()) w.name = c->NameWithoutSpaces();
  return w;
}

Routine GameAnalyticsInit::Load() {
  if (AnalyticsService* a = analyticsOf(*this)) {
    a->initialize();
    // Settings toggles and the language button send design events through this seam.
    setDesignEventSink([](const std::string& id, float value) {
      // The sink captures nothing and finds the engine on each call, because it can be called
      // after this loader or its engine is gone. With no current engine the event is dropped.
      Engine* e = Engine::currentOrNull();
      auto* m = e ? e->module<ServicesModule>() : nullptr;
      if (m) m->analytics().designEvent(id, value);
    });
    log::info("GA Initialized");
  } else {
    log::warn("No analytics client in this engine; events are not recorded");
  }
  co_await NextFrame{};
}

int SplashScreenAnalytics::SecondsSinceMidnight() {
  // 01:02:03 gives 3600 + 120 + 3 = 3723; the last second of the day, 23:59:59, gives 86399.
  DateTime t = localNow();
  return t.hour * 3600 + t.minute * 60 + t.second;
}

Routine SplashScreenAnalytics::Load() {
  if (AnalyticsService* a = analyticsOf(*this)) a->designEvent("GENERAL:STARTDATE", SecondsSinceMidnight());
  co_await NextFrame{};
}

void LevelAnalyticsController::onStart() {
  WorldForAnalytics w = selectedWorldForAnalytics();
  if (AnalyticsService* a = analyticsOf(*this))
    a->progressionEvent(AnalyticsService::Progression::Start, std::to_string(w.index), w.name);
}

void LevelAnalyticsController::update() {
  // The timer stands still once the round is done, so levelTimer keeps the value that was sent.
  if (!done_) levelTimer += time().deltaTime;
}

void LevelAnalyticsController::OnLevelDone() {
  if (done_) return;  // a round ends once
  // Set before the client is looked up, so the first call ends the round even when no event can be
  // sent.
  done_ = true;
  if (AnalyticsService* a = analyticsOf(*this)) a->designEvent("LEVEL:TIME:" + selectedWorldForAnalytics().name, levelTimer);
}

// The events go out at creation, so isVictory and the variables must already hold the round's
// final values by then. Later changes to them are not sent.
void EndgameAnalytics::onCreate() {
  AnalyticsService* a = analyticsOf(*this);
  if (!a) return;
  WorldForAnalytics w = selectedWorldForAnalytics();
  // The cast drops the fraction: a score of 12.9 is sent as 12. A score that is not assigned
  // counts as 0.
  int points = score ? static_cast<int>(score->value) : 0;
  if (isVictory) {
    // The two extra figures belong to a won round only; a lost one sends just its progression
    // event.
    a->designEvent("LEVEL:BITS:" + w.name, coinsCollected ? coinsCollected->value : 0);
    a->designEvent("LEVEL:BOOSTERS_USED:" + w.name, amountOfBoostersUsed ? amountOfBoostersUsed->value : 0);
    a->progressionEvent(AnalyticsService::Progression::Complete, std::to_string(w.index), w.name, points);
  } else {
    a->progressionEvent(AnalyticsService::Progression::Fail, std::to_string(w.index), w.name, points);
  }
}

void EndgameAnalytics::LevelUp() {
  if (AnalyticsService* a = analyticsOf(*this))
    a->designEvent("PLAYER:LEVELUP", playerInfo ? playerInfo->StoredRank() : 0);
}

void SettingGameAnalytics::SettingsButtonPressed(const std::string& name) {
  if (AnalyticsService* a = analyticsOf(*this)) a->designEvent("SETTINGS:" + name);
}

DL_REGISTER_TYPE(GameAnalyticsInit, AsyncLoader) {}
DL_REGISTER_TYPE(SplashScreenAnalytics, AsyncLoader) {}
DL_REGISTER_TYPE(LevelAnalyticsController, Component) {
  t.field("levelTimer", &LevelAnalyticsController::levelTimer);
  t.method("OnLevelDone", &LevelAnalyticsController::OnLevelDone);
}
DL_REGISTER_TYPE(EndgameAnalytics, Component) {
  t.field("score", &EndgameAnalytics::score);
  t.field("coinsCollected", &EndgameAnalytics::coinsCollected);
  t.field("amountOfBoostersUsed", &EndgameAnalytics::amountOfBoostersUsed);
  t.field("playerInfo", &EndgameAnalytics::playerInfo);
  t.field("isVictory", &EndgameAnalytics::isVictory);
  t.method("LevelUp", &EndgameAnalytics::LevelUp);
}
DL_REGISTER_TYPE(SettingGameAnalytics, Component) {
  t.method("SettingsButtonPressed", &SettingGameAnalytics::SettingsButtonPressed);
}

}  // namespace dl
