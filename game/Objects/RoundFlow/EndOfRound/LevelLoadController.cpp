/*
 * Starts a round through a chain of checks: LoadLevel leads to PlaySelectedNormal, which leads to
 * LoadNextLevel, and each step asks roundCreature() again. Entering further along skips the
 * earlier checks, so LoadNextLevel by itself does not look at the lock. Each attempt invokes
 * either OnSuccessfulLoad or OnFailedLoad, once.
 */
#include "game/Objects/RoundFlow/EndOfRound/LevelLoadController.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/RoundFlow/Timer/RoundCreature.h"

namespace dl {

void LevelLoadController::onCreate() {
  // Looked up once; when it is missing this only warns, and LoadNextLevel turns it into a failed
  // load.
  sceneLoader = getComponent<LoadScene>();
  if (!sceneLoader) log::warn("LevelLoadController on {} has no LoadScene beside it", entityName());
}

void LevelLoadController::LoadLevel() {
  CreatureInformation* c = roundCreature();
  if (c && c->IsUnlocked()) {
    PlaySelectedNormal();
    return;
  }
  OnFailedLoad.invoke();
}

void LevelLoadController::PlaySelectedNormal() {
  CreatureInformation* c = roundCreature();
  if (!c || !c->isUnlocked || c->isUnlocked->LatestValue() <= 0) {
    OnFailedLoad.invoke();
    return;
  }
  // Stored before the scene load is started, and kept even if LoadNextLevel then fails.
  if (selectedCreatureID) selectedCreatureID->SetValue(c->ID);
  LoadNextLevel();
}

void LevelLoadController::LoadNextLevel() {
  CreatureInformation* c = roundCreature();
  // Checked before anything is announced: a load that cannot start is a failed load, not a success.
  if (!c || !c->sceneName || c->sceneName->value.empty() || !sceneLoader) {
    log::warn("LevelLoadController on {}: {}", entityName(),
              !c ? "no selected creature" : !sceneLoader ? "no LoadScene" : "the creature has no scene name");
    OnFailedLoad.invoke();
    return;
  }
  // Written before the event and the load, so handlers already read the world being started.
  if (lastSelectedCreature) lastSelectedCreature->SetValue(c->ID);
  OnSuccessfulLoad.invoke();
  sceneLoader->LoadSceneWithFadeCallback(c->sceneName);
}

// sceneLoader is not listed, as onCreate fills it from the entity.
DL_REGISTER_TYPE(LevelLoadController, Component) {
  t.field("lastSelectedCreature", &LevelLoadController::lastSelectedCreature);
  t.field("selectedCreatureID", &LevelLoadController::selectedCreatureID);
  t.field("holder", &LevelLoadController::holder);
  t.field("OnSuccessfulLoad", &LevelLoadController::OnSuccessfulLoad);
  t.field("OnFailedLoad", &LevelLoadController::OnFailedLoad);
  t.method("LoadLevel", &LevelLoadController::LoadLevel);
  t.method("PlaySelectedNormal", &LevelLoadController::PlaySelectedNormal);
  t.method("LoadNextLevel", &LevelLoadController::LoadNextLevel);
}

}  // namespace dl
