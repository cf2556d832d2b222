/*
 * Handles the buttons that leave a round or the application. Retry and continue load nothing
 * themselves: they write shared values or the world selection first and then invoke a bound event,
 * whose handlers rely on that state. Quitting is either requested at once or put to the player in
 * a pop-up, with a routine waiting for the answer. The popUp_ handle ties that exchange together:
 * it marks a question as open and tells the routine what to watch.
 */
#include "game/Objects/RoundFlow/EndOfRound/EndScreenButtons.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/Objects/RoundFlow/Timer/RoundCreature.h"

namespace dl {

// The counter and the flag are written before the event, so whatever reloads the round already
// sees them.
void RetryController::WantToRetry() {
  if (numberOfRetries) numberOfRetries->Add(1);
  if (wasRetry) wasRetry->SetValue(true);
  OnRetry.invoke();
}

void ContinueController::ContinueToNextLevel() {
  CreatureInformation* c = roundCreature();
  // A world that returns to the menu or has no successor is a normal end and passes silently; only
  // a missing selection is logged.
  if (!c || c->continueToMenu || !c->afterCreature) {
    if (!c) log::warn("ContinueController on {}: no selected creature; back to the menu", entityName());
    OnLoadMenu.invoke();
    return;
  }
  // The next world opens only once it is unlocked (its missions decide); until then Continue leads
  // back to the menu and the selection stays on this world.
  CreatureInformation* next = c->afterCreature;
  // Refreshed before it is read, so the test below does not rely on the lock state of an earlier
  // update.
  next->UpdateLockStatus();
  if (!next->IsUnlocked()) {
    log::info("Continue: world {} is still locked; back to the menu", next->ID);
    OnNextLocked.invoke();
    OnLoadMenu.invoke();
    return;
  }
  // Selected before the event, so a handler that loads the selected world gets the new one.
  CreatureSelectorHandler::instance()->SetSelectedCreature(next->ID);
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

// A call while a question is open declines it and returns, so there is one pop-up and one waiting
// routine at a time.
void QuitPromptController::AskToQuit() {
  if (AcceptPopUpController* open = popUp_.get()) {
    open->Decline();
    return;
  }
  Entity* under = parent.get() ? parent.get() : entityPtr();
  Entity* copy = instantiate(popUpTemplate, Vec3{}, 0, under, entity().scene());
  AcceptPopUpController* p = copy ? copy->getComponentInChildren<AcceptPopUpController>() : nullptr;
  if (!p) {
    log::warn("QuitPromptController on {}: the pop-up template gives no AcceptPopUpController", entityName());
    // Without a controller nobody could answer the copy, so it is removed instead of staying on
    // screen.
    if (copy) copy->destroy();
    return;
  }
  if (!questionKey.empty()) p->SetText(localization(Engine::current()).text(questionKey));
  // Has to be set before the routine starts: ask() watches this handle and would take an empty one
  // as the end of the question.
  popUp_.reset(p);
  startRoutine(ask());
}

// Waits frame by frame for an answer. If the handle goes empty first, the loop ends as well and
// that counts as no.
Routine QuitPromptController::ask() {
  while (popUp_.get() && !popUp_.get()->hasResponded) co_await NextFrame{};
  AcceptPopUpController* p = popUp_.get();
  const bool quit = p && p->response;
  // The answer has been copied into quit by now; clearing the handle lets the next AskToQuit open
  // a new question.
  popUp_.reset();
  if (quit) {
    log::info("Quit application");
    engine().requestQuit();
  }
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
  t.field("OnNextLocked", &ContinueController::OnNextLocked);
  t.field("continueButton", &ContinueController::continueButton);
  t.method("ContinueToNextLevel", &ContinueController::ContinueToNextLevel);
}

DL_REGISTER_TYPE(QuitApplicationController, Component) {
  t.method("QuitApplication", &QuitApplicationController::QuitApplication);
}

DL_REGISTER_TYPE(QuitGame, Component) { t.method("QuitApplication", &QuitGame::QuitApplication); }

// popUp_ is left out because it is state of the running question, not a setting.
DL_REGISTER_TYPE(QuitPromptController, Component) {
  t.field("popUpTemplate", &QuitPromptController::popUpTemplate);
  t.field("parent", &QuitPromptController::parent);
  t.field("questionKey", &QuitPromptController::questionKey);
  t.method("AskToQuit", &QuitPromptController::AskToQuit);
}

}  // namespace dl
