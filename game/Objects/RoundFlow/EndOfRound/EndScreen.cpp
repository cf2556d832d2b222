/*
 * Opens the scene that ends a round and stores the result of the world that was played.
 * EndScreenLoader chooses a scene name and passes it to an AddScene component. EndGameController
 * works separately, as a loader that writes to the creature given by roundCreature(). Its Load
 * returns true on every path, so a missing creature or score does not report failure to its
 * caller.
 */
#include "game/Objects/RoundFlow/EndOfRound/EndScreen.h"

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/RoundFlow/Timer/RoundCreature.h"

namespace dl {

// ------------------------------------------------------------------ EndScreenLoader

void EndScreenLoader::add(StringVariable* name) {
  // A component set in the data takes precedence over the one on this entity.
  AddScene* adder = addScene.get();
  if (!adder) adder = getComponent<AddScene>();
  if (!adder) {
    log::warn("EndScreenLoader on {} has no AddScene to open the end screen with", entityName());
    return;
  }
  adder->AddSceneCallback(name);  // reports a missing name itself
}

// A cannotLose that is not set counts as false, so the game-over scene is used.
void EndScreenLoader::LoadGameover() { add(cannotLose && cannotLose->value ? victorySceneName : gameoverSceneName); }

void EndScreenLoader::LoadVictory() { add(victorySceneName); }

// ------------------------------------------------------------------ EndGameController

bool EndGameController::Load() {
  CreatureInformation* c = roundCreature();
  if (!c) {
    log::warn("EndGameController on {}: no selected creature to record the round for", entityName());
    return true;
  }
  // Set whatever the score is, so a round without a new record still marks the world.
  if (c->hasFinishedLevel) c->hasFinishedLevel->SetValue(1);
  if (c->highScore) {
    if (!overallScore) {
      log::warn("EndGameController on {} has no overall score", entityName());
    } else {
      float score = overallScore->value;
      // Whole points; a score beyond the stored range is kept as the largest storable one.
      if (std::isfinite(score) && score > static_cast<float>(c->highScore->LatestValue())) {
        // INT_MAX as a float rounds up to 2147483648, so the >= catches the scores an int cannot
        // hold, whose cast would be undefined. Others lose their fraction: 120.7 is stored as 120.
        int whole = score >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(score);
        c->highScore->SetValue(whole);
      }
    }
  }
  return true;
}

DL_REGISTER_TYPE(EndScreenLoader, Component) {
  t.field("cannotLose", &EndScreenLoader::cannotLose);
  t.field("gameoverSceneName", &EndScreenLoader::gameoverSceneName);
  t.field("victorySceneName", &EndScreenLoader::victorySceneName);
  t.field("addScene", &EndScreenLoader::addScene);
  t.method("LoadGameover", &EndScreenLoader::LoadGameover);
  t.method("LoadVictory", &EndScreenLoader::LoadVictory);
}

DL_REGISTER_TYPE(EndGameController, Loader) { t.field("overallScore", &EndGameController::overallScore); }

}  // namespace dl
