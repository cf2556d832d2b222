/*
 * Three small components meet in one shared game state variable: one writes planning and moving
 * under a guard, one writes a fixed state when created, and one listens for the end of the round.
 * They hold no references to each other; the watcher hears of a write through the variable's
 * change callbacks, whoever made it.
 */
#include "game/Objects/RoundFlow/GameStateController.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

void GameStateController::onCreate() {
  // The state comes before the event here, so OnAwake listeners already find Planning.
  write(GameState::Planning);
  OnAwake.invoke();
}

void GameStateController::write(GameState s) {
  if (!gameState) { log::warn("GameStateController on {} has no game state", entityName()); return; }
  gameState->SetValue(s);
}

void GameStateController::AddPlayer(Component* player) {
  if (player) players.emplace_back(player);
}

// A player that was destroyed no longer holds the round back.
bool GameStateController::hasPlayers() const {
  // Expired handles stay in the list and are skipped. One live handle is enough, so a player added
  // twice changes nothing.
  for (auto& p : players)
    if (p.get()) return true;
  return false;
}

void GameStateController::ChangeGameStateToPlanning() {
  // Only Moving is held back. From GameOver, for example, Planning is written even with live
  // players.
  if (hasPlayers() && gameState && gameState->value == GameState::Moving) return;
  write(GameState::Planning);
}

void GameStateController::ChangeGameStateToMoving() {
  if (hasPlayers() && gameState && gameState->value == GameState::Planning) return;
  write(GameState::Moving);
}

void SetGameState::onCreate() {
  if (!gameState) { log::warn("SetGameState on {} has no game state", entityName()); return; }
  gameState->SetValue(assignedGameState);
}

void WatchGameStateForEndGame::onCreate() {
  if (!gameState) { log::warn("WatchGameStateForEndGame on {} has no game state", entityName()); return; }
  // The callback captures `this`, so the subscription is kept in watch_ and onDestroy drops it.
  watch_ = gameState->OnValueChangedCallbacks.add([this] { CheckForEndGame(); }, this, 0, lifetime());
}

void WatchGameStateForEndGame::CheckForEndGame() {
  if (gameState && gameState->value == GameState::GameOver) OnGameOver.invoke();
}

DL_REGISTER_TYPE(GameStateController, Component) {
  t.field("gameState", &GameStateController::gameState);
  t.field("players", &GameStateController::players);
  t.field("OnAwake", &GameStateController::OnAwake);
  t.method("AddPlayer", &GameStateController::AddPlayer);
  t.method("ChangeGameStateToPlanning", &GameStateController::ChangeGameStateToPlanning);
  t.method("ChangeGameStateToMoving", &GameStateController::ChangeGameStateToMoving);
}

DL_REGISTER_TYPE(SetGameState, Component) {
  t.field("assignedGameState", &SetGameState::assignedGameState);
  t.field("gameState", &SetGameState::gameState);
}

DL_REGISTER_TYPE(WatchGameStateForEndGame, Component) {
  t.field("gameState", &WatchGameStateForEndGame::gameState);
  t.field("OnGameOver", &WatchGameStateForEndGame::OnGameOver);
  t.method("CheckForEndGame", &WatchGameStateForEndGame::CheckForEndGame);
}

}  // namespace dl
