#pragma once
// Writes the round state and decides how a round ends. Every end lands in GameOver: a lost round fires
// OnGameOverEvent and then writes the state; a finished round (endless mode, or a won level) writes
// the state first and then fires LevelDone.
#include <any>
#include <functional>

#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"

namespace dl {

class GameManager : public Component {
 public:
  GameStateVariable* gameState = nullptr;
  GameState startingState = GameState::Planning;
  BoundEvent<> OnAwake;
  BoundEvent<> OnStoryDone;
  BoundEvent<> OnLevelStart;
  BoundEvent<> LevelDone;
  BoundEvent<> OnGameOverEvent;
  bool hasFinishedStory = false;
  BoolVariable* isLevelStarted = nullptr;
  BoolVariable* isEndlessMode = nullptr;
  BoolVariable* hasVictoryConditions = nullptr;
  FloatVariable* currentScore = nullptr;
  FloatVariable* enemiesKilled = nullptr;  // the round's kills, for worlds with a kill goal

  // Set-up from code instead of scene data.
  void Contructor(GameStateVariable* state, GameState starting);

  void ChangeStateToPlanning();
  void ChangeStateToMoving();
  void OnDie();  // GameOver, no list fired
  void OnGameOver();
  void OnFinishedLevel();
  void ForceVictory();
  void Revive();
  void StoryDone();                 // fires OnStoryDone on the first call only
  void StartLevel(const std::any&);  // payload ignored: fires OnLevelStart
  // The player leaves the round (the pause menu's way to the main menu): from here until the scene is
  // gone nothing ends the round, so no end screen opens behind the fade.
  void LeaveRound();
  bool isLeaving() const { return leaving_; }

  // Whether a finished round is won for a score, in place of asking the selected creature (tests).
  static std::function<bool(float score, float kills)> winStateProvider;

 protected:
  void onCreate() override;

 private:
  bool is(GameState s) const { return gameState && gameState->value == s; }
  void write(GameState s);
  static bool flag(const BoolVariable* b) { return b && b->value; }

  bool handingOver_ = false;
  bool leaving_ = false;  // inside the endless-mode hand-over from OnGameOver to OnFinishedLevel
};

}  // namespace dl
