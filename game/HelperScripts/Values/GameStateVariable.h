#pragma once
// The round state shared by every component of a round.
#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundEvent.h"
#include "game/HelperScripts/Values/GameState.h"

namespace dl {

class GameStateVariable : public Asset {
 public:
  GameState value = GameState::MainMenu;
  BoundEvent<> OnValueChanged;
  CallbackList<> OnValueChangedCallbacks;

  void SetValue(GameState v);
  operator GameState() const { return value; }
  std::string toString() const override { return gameStateName(value); }
};

}  // namespace dl
