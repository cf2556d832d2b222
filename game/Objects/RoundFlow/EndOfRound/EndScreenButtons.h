#pragma once
// The ways out of the end screen: retry the round, continue to the next world (or the menu), quit.
#include "engine/core/Component.h"
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"

namespace dl {

// Counts the retry, marks the next round as a retry (the level loader then draws the same layout)
// and invokes OnRetry, which the scene binds to reloading the round.
class RetryController : public Component {
 public:
  BoundEvent<> OnRetry;
  BoolVariable* wasRetry = nullptr;
  IntVariable* numberOfRetries = nullptr;
  IntVariable* numberOfRetriesBeforeAd = nullptr;  // not read

  void WantToRetry();
};

// Selects the world after the selected one and invokes OnLoadNextLevel, or invokes OnLoadMenu for the
// last world and for worlds that always return to the menu.
class ContinueController : public Component {
 public:
  BoundEvent<> OnLoadNextLevel;
  BoundEvent<> OnLoadMenu;
  BoundEvent<> OnNextLocked;  // Continue found the next world locked (before OnLoadMenu)
  Handle<Entity> continueButton;

  void ContinueToNextLevel();
};

// Both end the application (two names for the same button in different scenes).
class QuitApplicationController : public Component {
 public:
  void QuitApplication();
};

class QuitGame : public Component {
 public:
  void QuitApplication();
};

class AcceptPopUpController;

// The back key on the menu: asks "quit?" in a yes/no pop-up (a copy of `popUpTemplate` under
// `parent`) and ends the application on yes. Asked again while the question is open, it answers no.
class QuitPromptController : public Component {
 public:
  TemplateRef popUpTemplate;
  Handle<Entity> parent;     // where the pop-up goes (the canvas); this entity when not given
  std::string questionKey;   // localization key of the question

  void AskToQuit();
  bool isAsking() const { return popUp_.get() != nullptr; }

 private:
  Routine ask();
  Handle<AcceptPopUpController> popUp_;
};

}  // namespace dl
