/*
 * Writes the shared game state and sorts the end of a round into lost or finished. OnGameOver and
 * OnFinishedLevel can pass a round to each other: endless mode turns a loss into a finish, while a
 * refused win or set victory conditions turn a finish into a loss. handingOver_ stops that
 * exchange after one pass, and leaving_, once set, mutes the methods that end a round. Both
 * methods also check for GameOver before they report, so a write of another state, as in Revive,
 * lets the round end anew.
 */
#include "game/Objects/RoundFlow/GameManager.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

std::function<bool(float, float)> GameManager::winStateProvider;

namespace {
// The selected world decides whether a finished level was won (no selector or no world: won).
bool selectedWorldWon(float score, float kills) {
  CreatureSelectorHandler* selector = CreatureSelectorHandler::instance();
  CreatureInformation* c = selector ? selector->GetSelectedCreature() : nullptr;
  return c ? c->WinState(score, kills) : true;
}
}  // namespace

void GameManager::Contructor(GameStateVariable* state, GameState starting) {
  gameState = state;
  startingState = starting;
}

void GameManager::onCreate() {
  // Listeners run before the starting state is written, so they still see whatever value the
  // shared variable held.
  OnAwake.invoke();
  write(startingState);
}

void GameManager::write(GameState s) {
  if (!gameState) { log::warn("GameManager on {} has no game state", entityName()); return; }
  gameState->SetValue(s);
}

void GameManager::ChangeStateToPlanning() { write(GameState::Planning); }
void GameManager::ChangeStateToMoving() { write(GameState::Moving); }
void GameManager::OnDie() {
  if (leaving_) return;
  write(GameState::GameOver);
}
void GameManager::Revive() { write(GameState::Planning); }

void GameManager::OnGameOver() {
  if (leaving_ || is(GameState::GameOver)) return;
  if (flag(isEndlessMode)) {
    if (!handingOver_) {
      // Stays set while OnFinishedLevel runs, so a nested OnGameOver skips this branch and falls
      // through to the loss below. With isEndlessMode and hasVictoryConditions both true the path
      // is OnGameOver, OnFinishedLevel, OnGameOver, and OnGameOverEvent fires once.
      handingOver_ = true;
      OnFinishedLevel();
      handingOver_ = false;
      return;
    }
    // OnFinishedLevel handed the round straight back (victory conditions set too, or the creature
    // refused the win): the two would call each other for ever, so the round ends as lost here.
    log::warn("GameManager: endless round handed back by OnFinishedLevel; ending it as lost");
  }
  OnGameOverEvent.invoke();
  write(GameState::GameOver);
}

void GameManager::OnFinishedLevel() {
  if (leaving_) return;
  float score = currentScore ? currentScore->value : 0.0f;
  float kills = enemiesKilled ? enemiesKilled->value : 0.0f;
  // A provider replaces the creature's answer completely. An unset score or kills variable counts
  // as 0 in either case.
  bool won = winStateProvider ? winStateProvider(score, kills) : selectedWorldWon(score, kills);
  if (!won || flag(hasVictoryConditions)) {
    OnGameOver();
    return;
  }
  if (!is(GameState::GameOver)) {
    write(GameState::GameOver);
    LevelDone.invoke();
  }
}

// Skips both the win check and the GameOver check, so LevelDone fires even for a round that has
// already ended.
void GameManager::ForceVictory() {
  if (leaving_) return;
  write(GameState::GameOver);
  LevelDone.invoke();
}

void GameManager::StoryDone() {
  if (hasFinishedStory) return;
  hasFinishedStory = true;
  OnStoryDone.invoke();
}

void GameManager::StartLevel(const std::any&) { OnLevelStart.invoke(); }

void GameManager::LeaveRound() {
  if (leaving_) return;
  // Nothing here clears the flag again, so it lasts as long as the component. Plain state writes,
  // such as Revive, still go through.
  leaving_ = true;
  log::info("Leaving the round");
}

DL_REGISTER_TYPE(GameManager, Component) {
  t.field("gameState", &GameManager::gameState);
  t.field("startingState", &GameManager::startingState);
  t.field("OnAwake", &GameManager::OnAwake);
  t.field("OnStoryDone", &GameManager::OnStoryDone);
  t.field("OnLevelStart", &GameManager::OnLevelStart);
  t.field("LevelDone", &GameManager::LevelDone);
  t.field("OnGameOverEvent", &GameManager::OnGameOverEvent);
  t.field("hasFinishedStory", &GameManager::hasFinishedStory);
  t.field("isLevelStarted", &GameManager::isLevelStarted);
  t.field("isEndlessMode", &GameManager::isEndlessMode);
  t.field("hasVictoryConditions", &GameManager::hasVictoryConditions);
  t.field("currentScore", &GameManager::currentScore);
  t.field("enemiesKilled", &GameManager::enemiesKilled);
  t.method("ChangeStateToPlanning", &GameManager::ChangeStateToPlanning);
  t.method("ChangeStateToMoving", &GameManager::ChangeStateToMoving);
  t.method("OnDie", &GameManager::OnDie);
  t.method("OnGameOver", &GameManager::OnGameOver);
  t.method("OnFinishedLevel", &GameManager::OnFinishedLevel);
  t.method("ForceVictory", &GameManager::ForceVictory);
  t.method("Revive", &GameManager::Revive);
  t.method("StoryDone", &GameManager::StoryDone);
  t.method("StartLevel", &GameManager::StartLevel);
  t.method("LeaveRound", &GameManager::LeaveRound);
}

}  // namespace dl
