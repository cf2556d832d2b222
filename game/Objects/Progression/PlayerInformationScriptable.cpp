/*
 * Turns the stored points of the profile into the figures a round uses, without changing anything.
 * The Stored getters re-read a preference on each call, and the derived figures are built on those
 * getters, so a spent point, a refund or a rank-up shows at the next call with no cache to
 * refresh. A value reference that is not set is logged and counts as 0 in the calculation. The
 * table at the end exposes fields and a few methods by name.
 */
#include "game/Objects/Progression/PlayerInformationScriptable.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"

namespace dl {

// Listed in the order of the enumerator values 0, 1 and 2; keep the two in step when adding a
// stat.
DL_ENUM(ePlayerStats, "SPEED", "STAMINA", "HEALTH");

namespace {

// The field name serves the error message alone, so that the log tells which reference of which
// asset is missing.
int stored(const PlayerInformationScriptable& p, PlayerPrefIntVariable* v, const char* field) {
  if (v) return v->LatestValue();
  log::error("{}: {} is not set", p.name(), field);
  return 0;
}
// Base values and caps are read from the variable's value member, not from the preferences store
// as in stored above.
float valueOf(const PlayerInformationScriptable& p, const FloatVariable* v, const char* field) {
  if (v) return v->value;
  log::error("{}: {} is not set", p.name(), field);
  return 0;
}
int valueOf(const PlayerInformationScriptable& p, const IntVariable* v, const char* field) {
  if (v) return v->value;
  log::error("{}: {} is not set", p.name(), field);
  return 0;
}

}  // namespace

int PlayerInformationScriptable::StoredRank() const { return stored(*this, currentRank, "currentRank"); }
int PlayerInformationScriptable::StoredAvailablePoints() const { return stored(*this, availablePoints, "availablePoints"); }
int PlayerInformationScriptable::StoredStaminaStat() const { return stored(*this, staminaStat, "staminaStat"); }
int PlayerInformationScriptable::StoredSpeedStat() const { return stored(*this, speedStat, "speedStat"); }
int PlayerInformationScriptable::StoredHealthStat() const { return stored(*this, healthStat, "healthStat"); }
int PlayerInformationScriptable::StoredChosenSkin() const { return stored(*this, chosenSkin, "chosenSkin"); }
// Repeats the check of stored, because that helper takes an int variable and experience is a
// float.
float PlayerInformationScriptable::StoredTotalExp() const {
  if (totalExp) return totalExp->LatestValue();
  log::error("{}: totalExp is not set", name());
  return 0;
}

// Points are added before multiplying, so one point is worth one staminaMultiplier: base 3, 2
// points and a multiplier of 1.5 give (3 + 2) x 1.5 = 7.5.
float PlayerInformationScriptable::StaminaAmount() const {
  return (valueOf(*this, baseStamina, "baseStamina") + float(StoredStaminaStat())) * staminaMultiplier;
}

float PlayerInformationScriptable::MaxStaminaAmount() const {
  return staminaMultiplier * float(valueOf(*this, maxStaminaUpgrades, "maxStaminaUpgrades"));
}

float PlayerInformationScriptable::SpeedAmount() const {
  return (valueOf(*this, baseSpeed, "baseSpeed") + float(StoredSpeedStat())) * speedMultiplier;
}

// The remainder is dropped: with a base of 3, 2 points give 5 / 5 = 1 life, 6 points still give 9
// / 5 = 1, and 7 points give 10 / 5 = 2.
int PlayerInformationScriptable::HealthBoost() const { return (StoredHealthStat() + baseHealth) / 5; }

int PlayerInformationScriptable::MaxHealthWithUpgrades() const {
  return valueOf(*this, maxHealthUpgrades, "maxHealthUpgrades") / 5;
}

// The cost grows with the square of the rank: a step of 500 gives 0, 500, 2000 and 4500 for ranks
// 0 to 3. Products above 16,777,216 may be rounded, since a float no longer holds every whole
// number there.
int PlayerInformationScriptable::GetExpReqForLevel(int i) const {
  if (i < 0) return 0;
  const float f = float(i) * float(i) * float(expRankStepAmount);
  return int(std::floor(f));
}

// The price of leaving the current rank, not a running total: UpdateExp subtracts it from the
// stored experience at each rank-up.
int PlayerInformationScriptable::NextLevelReq() const { return GetExpReqForLevel(StoredRank()); }

// The price of the step that led to the current rank, so rank 2 gives 500 with a step of 500. Rank
// 0 had no such step and gives 0.
int PlayerInformationScriptable::PrevLevelReq() const {
  const int rank = StoredRank();
  return rank <= 0 ? 0 : GetExpReqForLevel(rank - 1);
}

bool PlayerInformationScriptable::HasStatPoints() const { return StoredAvailablePoints() > 0; }

// OnExpGained is not in this table, so code has to subscribe to it directly.
DL_REGISTER_TYPE(PlayerInformationScriptable, Asset) {
  t.field("currentRank", &PlayerInformationScriptable::currentRank);
  t.field("totalExp", &PlayerInformationScriptable::totalExp);
  t.field("availablePoints", &PlayerInformationScriptable::availablePoints);
  t.field("expRankStepAmount", &PlayerInformationScriptable::expRankStepAmount);
  t.field("OnLevelUp", &PlayerInformationScriptable::OnLevelUp);
  t.field("levelsReceived", &PlayerInformationScriptable::levelsReceived);
  t.field("staminaStat", &PlayerInformationScriptable::staminaStat);
  t.field("baseStamina", &PlayerInformationScriptable::baseStamina);
  t.field("staminaMultiplier", &PlayerInformationScriptable::staminaMultiplier);
  t.field("speedStat", &PlayerInformationScriptable::speedStat);
  t.field("speedMultiplier", &PlayerInformationScriptable::speedMultiplier);
  t.field("baseSpeed", &PlayerInformationScriptable::baseSpeed);
  t.field("healthStat", &PlayerInformationScriptable::healthStat);
  t.field("baseHealth", &PlayerInformationScriptable::baseHealth);
  t.field("skinHolder", &PlayerInformationScriptable::skinHolder);
  t.field("chosenSkin", &PlayerInformationScriptable::chosenSkin);
  t.field("maxStaminaUpgrades", &PlayerInformationScriptable::maxStaminaUpgrades);
  t.field("maxSpeedUpgrades", &PlayerInformationScriptable::maxSpeedUpgrades);
  t.field("maxHealthUpgrades", &PlayerInformationScriptable::maxHealthUpgrades);
  t.method("ResetLevelButton", &PlayerInformationScriptable::ResetLevelButton);
  t.method("ReinitStats", &PlayerInformationScriptable::ReinitStats);
  t.method("ImproveSpeed", &PlayerInformationScriptable::ImproveSpeed);
}

}  // namespace dl
