/*
 * Gives pick-ups one place to apply their effects: three flags that are set directly, and amounts
 * passed on to the clock, the creature's lives or the coin manager. Reset clears only the flags;
 * amounts already added stay. An effect whose target is missing does nothing.
 */
#include "game/Objects/PowerUps/GlobalPowerUpController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

void GlobalPowerUpController::onStart() {
  // A controller that is already assigned is kept. The search by tag runs only at start, so a
  // creature created later is not picked up.
  if (!playerDeathController.get())
    if (Entity* player = engine().findWithTag("Player")) playerDeathController.reset(player->getComponent<DeathController>());
  if (!playerDeathController.get()) log::warn("{}: no creature DeathController: extra lives are lost", entity().path());
}

void GlobalPowerUpController::Reset() {
  spedUp = false;
  nomovement = false;
  invicible = false;
}

void GlobalPowerUpController::AddTime(float amount) {
  // Adds to whatever is left, with no upper limit here.
  if (timeLeft) timeLeft->SetValue(timeLeft->value + amount);
}

void GlobalPowerUpController::Add1Bit() { AddBits(1); }

void GlobalPowerUpController::AddHealth(float amount) {
  // The cast drops the fraction: 2.9 adds 2 hearts and 0.5 adds none.
  if (DeathController* d = playerDeathController.get()) d->AddHeart(static_cast<int>(amount));
}

void GlobalPowerUpController::AddBits(float amount) {
  // The cast truncates here as well, so amounts below 1 add no coins.
  if (coinManager) coinManager->AddTempCoins(static_cast<int>(amount));
}

DL_REGISTER_TYPE(GlobalPowerUpController, Component) {
  t.field("spedUp", &GlobalPowerUpController::spedUp);
  t.field("nomovement", &GlobalPowerUpController::nomovement);
  t.field("invicible", &GlobalPowerUpController::invicible);
  t.field("playerDeathController", &GlobalPowerUpController::playerDeathController);
  t.field("timeLeft", &GlobalPowerUpController::timeLeft);
  t.field("coinManager", &GlobalPowerUpController::coinManager);
  t.method("Reset", &GlobalPowerUpController::Reset);
  t.method("AddTime", &GlobalPowerUpController::AddTime);
  t.method("Add1Bit", &GlobalPowerUpController::Add1Bit);
  t.method("AddHealth", &GlobalPowerUpController::AddHealth);
  t.method("AddBits", &GlobalPowerUpController::AddBits);
}

}  // namespace dl
