#pragma once
// The player-data loader of the start-up chain: at the very first start it resets the profile to its
// starting values and marks the saved game as set up; later starts leave it alone.
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class PlayerInformationScriptable;
class PlayerPrefIntVariable;

class PlayerDataSetup : public AsyncLoader {
 public:
  PlayerInformationScriptable* playerInformation = nullptr;
  PlayerPrefIntVariable* hasUpdatedInfo = nullptr;
  Routine Load() override;
};

}  // namespace dl
