/*
 * Hands the selected creature's settings to the round scene and copies level descriptions field by
 * field. LevelLoader works in two phases: onCreate publishes the kill goal to shared variables,
 * and onStart resets the spawn counter, publishes the coin limit and places an arena under its own
 * entity. Both phases look up the selection anew and pass over a shared variable that is not set.
 * The retry flag carries over between rounds, so it is read before it is cleared.
 */
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/StringVariable.h"
#include "game/Objects/WaveSystem/LevelInformationHolder.h"
#include "game/Objects/WaveSystem/LevelLoader.h"

namespace dl {

void LevelInformationHolder::FillWith(const LevelInformationHolder& other) {
  // The highScore and sceneName pointers are copied, not what they point to, so both holders then
  // share the same variables.
  ID = other.ID;
  level = other.level;
  levelImage = other.levelImage;
  price = other.price;
  highScore = other.highScore;
  forceUnlock = other.forceUnlock;
  sceneName = other.sceneName;
}

void LevelLoader::onCreate() {
  CreatureSelectorHandler* selector = CreatureSelectorHandler::instance();
  CreatureInformation* creature = selector ? selector->GetSelectedCreature() : nullptr;
  const int goal = creature ? creature->killsToWin : 0;
  // A goal of zero or less counts as none: killsToWin of -3 gives killGoal 0 and hasKillGoal
  // false, and so does having no creature selected.
  if (killGoal) killGoal->SetValue(goal > 0 ? goal : 0);
  if (hasKillGoal) hasKillGoal->SetValue(goal > 0);
}

void LevelLoader::onStart() {
  CreatureSelectorHandler* selector = CreatureSelectorHandler::instance();
  CreatureInformation* creature = selector ? selector->GetSelectedCreature() : nullptr;
  // Leaving here keeps the shared variables as they were, including a pending retry flag.
  if (!creature || !creature->sceneName) return;
  if (numberOfEnemiesSpawned) numberOfEnemiesSpawned->SetValue(0);
  const Level* level = creature->GetCurrentLevel(wasRetry && wasRetry->value);
  if (maxNumberOfCoinsToSpawn) maxNumberOfCoinsToSpawn->SetValue(creature->maxNumberOfCoinsPerLevel);
  if (level && level->levelPrefab.valid())
    placed_ = instantiate(level->levelPrefab, entity().position(), entity().rotation(), entityPtr());
  else
    log::error("{}: world {} has no level to load", entity().path(), creature->name());
  // Cleared only now because GetCurrentLevel above needs it; left set, the next round would count
  // as a retry too.
  if (wasRetry) wasRetry->SetValue(false);
}

DL_REGISTER_TYPE(LevelInformationHolder, Asset) {
  t.field("ID", &LevelInformationHolder::ID);
  t.field("level", &LevelInformationHolder::level);
  t.field("levelImage", &LevelInformationHolder::levelImage);
  t.field("price", &LevelInformationHolder::price);
  t.field("highScore", &LevelInformationHolder::highScore);
  t.field("forceUnlock", &LevelInformationHolder::forceUnlock);
  t.field("sceneName", &LevelInformationHolder::sceneName);
  t.field("numberOfEnemiesToKill", &LevelInformationHolder::numberOfEnemiesToKill);
  t.method("SetUnlock", &LevelInformationHolder::SetUnlock);
}

DL_REGISTER_TYPE(LevelLoader, Component) {
  t.field("wasRetry", &LevelLoader::wasRetry);
  t.field("maxNumberOfCoinsToSpawn", &LevelLoader::maxNumberOfCoinsToSpawn).range(0, 1000);
  t.field("numberOfEnemiesSpawned", &LevelLoader::numberOfEnemiesSpawned);
  t.field("killGoal", &LevelLoader::killGoal);
  t.field("hasKillGoal", &LevelLoader::hasKillGoal);
}

}  // namespace dl
