// The operations that change the player profile: experience and rank-ups, the reset of a first start,
// and the defaults from the configuration.
#include "engine/core/Log.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Progression/PlayerDefaults.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

// Listeners are told last, so they find the new rank, the leftover experience and levelsReceived
// already up to date.
void PlayerInformationScriptable::AddExp(float exp) {
  if (!totalExp) {
    log::error("{}: totalExp is not set; no experience added", name());
    return;
  }
  totalExp->SetValue(StoredTotalExp() + exp);
  UpdateExp();
  OnExpGained.invoke();
}

// Each pass buys one rank. With a step of 500, rank 1 and 2600 experience, it pays 500 and then
// 2000, ending at rank 3 with 100 left and two new stat points. The comparison is strict: exactly
// 500 at rank 1 buys nothing yet, while at rank 0 any positive amount gives rank 1 for free.
void PlayerInformationScriptable::UpdateExp() {
  if (!totalExp || !currentRank) return;
  int count = 0;
  // A requirement is re-read after each rank. Only rank 0 costs nothing; a requirement of 0 or less
  // above it (a broken curve step) would rank up forever, so it stops there with a message.
  while (StoredTotalExp() - static_cast<float>(NextLevelReq()) > 0) {
    if (NextLevelReq() <= 0 && StoredRank() > 0) {
      log::error("{}: the experience needed to leave rank {} is {}; no further rank-ups", name(), StoredRank(),
                 NextLevelReq());
      break;
    }
    // Must come before the rank is raised: NextLevelReq reads the stored rank, so the other order
    // would charge the price of the following rank.
    totalExp->SetValue(StoredTotalExp() - static_cast<float>(NextLevelReq()));
    currentRank->SetValue(StoredRank() + 1);
    ++count;
  }
  // Written even when count is 0, so an award without a rank-up clears the figure of the one
  // before.
  levelsReceived = count;
  if (availablePoints) availablePoints->SetValue(StoredAvailablePoints() + count);
}

// Rank and points go back through their own Reset, while experience and the stats are written as
// 0. OnExpGained is not invoked, so its listeners hear nothing of a reset.
void PlayerInformationScriptable::ResetData() {
  if (currentRank) currentRank->Reset();
  if (availablePoints) availablePoints->Reset();
  levelsReceived = 0;
  if (totalExp) totalExp->SetValue(0);
  for (PlayerPrefIntVariable* v : {staminaStat, speedStat, healthStat})
    if (v) v->SetValue(0);
}

// Only takes the point. Raising a stat is a separate step for the caller, to be done when this
// returns true.
bool PlayerInformationScriptable::UseStatPoint() {
  if (!availablePoints || StoredAvailablePoints() <= 0) {
    log::warn("{}: no stat point to spend", name());
    return false;
  }
  availablePoints->SetValue(StoredAvailablePoints() - 1);
  return true;
}

void PlayerInformationScriptable::ReturnStatPoint() {
  if (availablePoints) availablePoints->SetValue(StoredAvailablePoints() + 1);
}

void PlayerInformationScriptable::ImproveSpeed() {
  if (speedStat) speedStat->SetValue(StoredSpeedStat() + 1);
}

// The sum is taken before the stats are cleared, as they are its source: 2, 1 and 3 spent points
// with 4 available give 10.
void PlayerInformationScriptable::ReinitStats() {
  const int total = StoredStaminaStat() + StoredSpeedStat() + StoredHealthStat() + StoredAvailablePoints();
  for (PlayerPrefIntVariable* v : {staminaStat, speedStat, healthStat})
    if (v) v->SetValue(0);
  if (availablePoints) availablePoints->SetValue(total);
  OnExpGained.invoke();
}

PlayerPrefIntVariable* PlayerInformationScriptable::StatValue(ePlayerStats stat) const {
  switch (stat) {
    case ePlayerStats::SPEED: return speedStat;
    case ePlayerStats::STAMINA: return staminaStat;
    case ePlayerStats::HEALTH: return healthStat;
  }
  return nullptr;
}

// Stored points are left alone, so the derived figures follow the new base values and multipliers
// at the next call. Value assets that are not set are skipped, and the rest still apply.
void PlayerInformationScriptable::SetDefaults(const VMRemoteConfig::PlayerDefaults& d) {
  staminaMultiplier = d.staminMultiplier;
  speedMultiplier = d.speedMultiplier;
  baseHealth = d.healthBaseState;
  if (baseStamina) baseStamina->SetValue(static_cast<float>(d.staminaBaseState));
  if (baseSpeed) baseSpeed->SetValue(static_cast<float>(d.speedBaseState));
  if (maxStaminaUpgrades) maxStaminaUpgrades->SetValue(d.staminaMaxState);
  if (maxSpeedUpgrades) maxSpeedUpgrades->SetValue(d.speedMaxState);
  if (maxHealthUpgrades) maxHealthUpgrades->SetValue(d.healthMaxState);
}

}  // namespace dl
