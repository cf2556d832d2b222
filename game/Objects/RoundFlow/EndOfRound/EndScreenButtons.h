#pragma once
// The ways out of the end screen: retry the round, continue to the next world (or the menu), quit.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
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

}  // namespace dl
