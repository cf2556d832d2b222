#pragma once
// A two-state machine value. SetStateTo fires the exit list with the old state, stores, then fires the
// change list with the new one; both fire even when the state does not change.
#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

class StateMachineVariable : public Asset {
 public:
  eSMState currentState = eSMState::Moving;
  eStateEvent OnStateChange;
  eStateEvent OnStateExit;
  CallbackList<eSMState> OnStateChangeCallbacks;  // run-time registrations, after the bound lists
  CallbackList<eSMState> OnStateExitCallbacks;

  eSMState GetCurrentState() const { return currentState; }
  void SetStateTo(eSMState newState);
  operator eSMState() const { return currentState; }
};

}  // namespace dl
