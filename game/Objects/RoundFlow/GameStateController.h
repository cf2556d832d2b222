#pragma once
// Planning/moving writes guarded by the registered players: while any live player is registered the
// state is not written "backwards" (Planning while Moving, Moving while Planning); with none, both
// write unconditionally.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "game/HelperScripts/Values/GameStateVariable.h"

namespace dl {

class GameStateController : public Component {
 public:
  GameStateVariable* gameState = nullptr;
  // The round's path runners (PlayerStepProgrammerController), held as components.
  std::vector<Handle<Component>> players;
  BoundEvent<> OnAwake;

  void AddPlayer(Component* player);
  void ChangeGameStateToPlanning();
  void ChangeGameStateToMoving();

 protected:
  void onCreate() override;

 private:
  bool hasPlayers() const;
  void write(GameState s);
};

// Writes `assignedGameState` once, when created (menu scenes put the state to MainMenu with it).
class SetGameState : public Component {
 public:
  GameState assignedGameState = GameState::Planning;
  GameStateVariable* gameState = nullptr;

 protected:
  void onCreate() override;
};

// Fires OnGameOver on every write of GameOver, repeated ones included.
class WatchGameStateForEndGame : public Component {
 public:
  GameStateVariable* gameState = nullptr;
  BoundEvent<> OnGameOver;

  void CheckForEndGame();

 protected:
  void onCreate() override;
  void onDestroy() override { watch_.reset(); }

 private:
  Subscription watch_;
};

}  // namespace dl
