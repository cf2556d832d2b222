/*
 * Gives a new player a reset profile: the stored flag hasUpdatedInfo reads 0 until the reset has
 * run once, and after that Load only logs the stored figures.
 */
#include "game/Objects/Progression/PlayerDataSetup.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

Routine PlayerDataSetup::Load() {
  if (!hasUpdatedInfo || !playerInformation) {
    log::error("{}: PlayerDataSetup needs its profile and its set-up flag", entityName());
  } else if (hasUpdatedInfo->LatestValue() == 0) {
    playerInformation->ResetData();
    // Written after ResetData, so a start that ends before this line still finds 0 and resets
    // again.
    hasUpdatedInfo->SetValue(1);
    log::info("Player data: first start, the profile starts at rank {}", playerInformation->StoredRank());
  } else {
    log::info("Player data: rank {}, {} experience, {} stat points", playerInformation->StoredRank(),
              playerInformation->StoredTotalExp(), playerInformation->StoredAvailablePoints());
  }
  // All three branches come through here, so a missing reference is logged without holding up the
  // routine.
  co_await NextFrame{};
}

DL_REGISTER_TYPE(PlayerDataSetup, AsyncLoader) {
  t.field("playerInformation", &PlayerDataSetup::playerInformation);
  t.field("hasUpdatedInfo", &PlayerDataSetup::hasUpdatedInfo);
}

}  // namespace dl
