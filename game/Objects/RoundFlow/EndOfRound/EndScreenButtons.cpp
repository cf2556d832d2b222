#include "game/Objects/RoundFlow/EndOfRound/EndScreenButtons.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/RoundFlow/Timer/RoundCreature.h"

namespace dl {

void RetryController::WantToRetry() {
  if (numberOfRetries) numberOfRetries->Add(1);
  if (wasRetry) wasRetry->SetValue(true);
  OnRetry.invoke();
}

void ContinueController::ContinueToNextLevel() {
  CreatureInformation* c = roundCreature();
  if (!c || c->continueToMenu || !c->afterCreature) {
    if (!c) log::warn("ContinueController on {}: no selected creature; back to the menu", entityName());
    OnLoadMenu.invoke();
    return;
  }
  CreatureSelectorHandler::instance->SetSelectedCreature(c->afterCreature->ID);
  OnLoadNextLevel.invoke();
}

void QuitApplicationController::QuitApplication() {
  log::info("Quit application");
  engine().requestQuit();
}

void QuitGame::QuitApplication() {
  log::info("Quit application");
  engine().requestQuit();
}

DL_REGISTER_TYPE(RetryController, Component) {
  t.field("OnRetry", &RetryController::OnRetry);
  t.field("wasRetry", &RetryController::wasRetry);
  t.field("numberOfRetries", &RetryController::numberOfRetries);
  t.field("numberOfRetriesBeforeAd", &RetryController::numberOfRetriesBeforeAd);
  t.method("WantToRetry", &RetryController::WantToRetry);
}

DL_REGISTER_TYPE(ContinueController, Component) {
  t.field("OnLoadNextLevel", &ContinueController::OnLoadNextLevel);
  t.field("OnLoadMenu", &ContinueController::OnLoadMenu);
  t.field("continueButton", &ContinueController::continueButton);
  t.method("ContinueToNextLevel", &ContinueController::ContinueToNextLevel);
}

DL_REGISTER_TYPE(QuitApplicationController, Component) {
  t.method("QuitApplication", &QuitApplicationController::QuitApplication);
}

DL_REGISTER_TYPE(QuitGame, Component) { t.method("QuitApplication", &QuitGame::QuitApplication); }

}  // namespace dl
