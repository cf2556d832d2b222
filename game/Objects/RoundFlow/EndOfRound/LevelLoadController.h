#pragma once
// Starts the selected world's round from the menu (and again from the end screen: retry and continue
// bind LoadNextLevel), behind the fade-over scene.
#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Configuration/Loading/SceneOperations.h"

namespace dl {

class CreatureHolder;

class LevelLoadController : public Component {
 public:
  LoadScene* sceneLoader = nullptr;  // the entity's LoadScene, found when created
  PlayerPrefIntVariable* lastSelectedCreature = nullptr;
  PlayerPrefIntVariable* selectedCreatureID = nullptr;
  CreatureHolder* holder = nullptr;  // not read
  BoundEvent<> OnSuccessfulLoad;
  BoundEvent<> OnFailedLoad;

  void LoadLevel();           // only an unlocked world (its unlock value reads 1)
  void PlaySelectedNormal();  // any unlock value above 0: stores the selection, then LoadNextLevel
  void LoadNextLevel();       // loads the selected world's scene; a world without one fails the load

 protected:
  void onCreate() override;
};

}  // namespace dl
