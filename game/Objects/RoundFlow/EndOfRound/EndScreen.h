#pragma once
// Opening the end screen over the round, and recording the round's result when it opens.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/HelperScripts/Loading/Loaders.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/StringVariable.h"
#include "game/Objects/Configuration/Loading/SceneOperations.h"

namespace dl {

// Adds the game-over or the victory scene on top of the round (a scene already open is left alone).
class EndScreenLoader : public Component {
 public:
  BoolVariable* cannotLose = nullptr;  // rounds that cannot be lost always end on the victory screen
  StringVariable* gameoverSceneName = nullptr;
  StringVariable* victorySceneName = nullptr;
  Handle<AddScene> addScene;  // default: the AddScene on this entity

  void LoadGameover();
  void LoadVictory();

 private:
  void add(StringVariable* name);
};

// Runs in the end scene's chain of synchronous loaders: marks the selected world as played to an end
// and keeps its high score (whole points).
class EndGameController : public Loader {
 public:
  FloatVariable* overallScore = nullptr;

  bool Load() override;
};

}  // namespace dl
