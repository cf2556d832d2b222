/*
 * Moves coins from a round's running total into the stored balance, and pays out of that balance.
 * The round total is not reduced by banking; bankedThisRound_ remembers how much of it has already
 * been moved, and the difference is what is still owed. Init settles that difference before it
 * clears both figures for the next round.
 */
#include "game/Objects/Progression/Currency/CoinManager.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"

namespace dl {

bool CoinManager::checkBalance(const char* what) const {
  if (collectedCoins) return true;
  log::error("CoinManager {} has no balance value: {} ignored", name(), what);
  return false;
}

int CoinManager::CollectedCoins() const { return collectedCoins ? collectedCoins->LatestValue() : 0; }

// Compares with the value held in memory, while TrySpend reads the stored one afresh, so use this
// for display and TrySpend for paying.
bool CoinManager::CanUseAmount(int amount) const { return collectedCoins && collectedCoins->value >= amount; }

void CoinManager::AddCoins(int amount) {
  if (!checkBalance("AddCoins")) return;
  collectedCoins->Add(amount);
}

bool CoinManager::TrySpend(int amount) {
  // A negative amount would pass the balance test and then add coins.
  if (!collectedCoins || amount < 0) return false;
  if (collectedCoins->LatestValue() < amount) return false;
  collectedCoins->Add(-amount);
  return true;
}

void CoinManager::AddTempCoins(int amount) {
  if (!currentRoundCollectedCoins) {
    log::error("CoinManager {} has no round amount value: {} coins lost", name(), amount);
    return;
  }
  currentRoundCollectedCoins->Add(amount);
}

int CoinManager::UnbankedCoins() const {
  return currentRoundCollectedCoins ? currentRoundCollectedCoins->value - bankedThisRound_ : 0;
}

// With a round total of 12 the first call adds 12; once the total reaches 20, the next adds 8.
void CoinManager::AcceptTempCoins() {
  if (!currentRoundCollectedCoins || !checkBalance("AcceptTempCoins")) return;
  int unbanked = UnbankedCoins();
  hasAcceptedCoins = true;
  if (unbanked == 0) return;  // nothing new since the last banking: the balance is not touched
  // Marked as banked before the balance changes, so a balance listener that calls back in here
  // finds nothing left to add.
  bankedThisRound_ = currentRoundCollectedCoins->value;
  collectedCoins->Add(unbanked);
}

void CoinManager::Init() {
  // What the last round collected and nobody banked (a round left through the menu) is kept.
  if (currentRoundCollectedCoins && collectedCoins && UnbankedCoins() != 0) {
    log::info("CoinManager {}: banking {} coins left over from the last round", name(), UnbankedCoins());
    AcceptTempCoins();
  }
  // Cleared before the round total: the other way round, UnbankedCoins would briefly read -12
  // after a round with 12 banked.
  bankedThisRound_ = 0;
  if (currentRoundCollectedCoins) currentRoundCollectedCoins->SetValue(0);
  if (collectedCoins) {
    // One relay however often Init runs.
    CoinManager* self = this;
    relay_ = collectedCoins->OnValueChangedCallbacks.add([self] { self->OnCoinsUpdated.invoke(); }, this, 0, lifetime());
  }
  // Reset at the end because banking the leftovers above sets it to true.
  hasAcceptedCoins = false;
  hasDoubledCoins = false;
}

// ---------------------------------------------------------------- registry

DL_REGISTER_TYPE(CoinManager, Asset) {
  t.field("currentRoundCollectedCoins", &CoinManager::currentRoundCollectedCoins);
  t.field("collectedCoins", &CoinManager::collectedCoins);
  t.field("OnCoinsDoubled", &CoinManager::OnCoinsDoubled);
  t.field("hasAcceptedCoins", &CoinManager::hasAcceptedCoins);
  t.field("hasDoubledCoins", &CoinManager::hasDoubledCoins);
  t.field("isLoading", &CoinManager::isLoading);
  t.method("AddCoins", &CoinManager::AddCoins);
  t.method("AddTempCoins", &CoinManager::AddTempCoins);
  t.method("AcceptTempCoins", &CoinManager::AcceptTempCoins);
  t.method("Init", &CoinManager::Init);
  t.method("DoubleTempCoins", &CoinManager::DoubleTempCoins);
  t.method("GetFreeCoins", &CoinManager::GetFreeCoins);
}

}  // namespace dl
