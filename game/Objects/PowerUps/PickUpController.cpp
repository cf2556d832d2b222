/*
 * Carries a pick-up from creation to its end: onCreate finds the scene's GlobalPowerUpController,
 * hooks OnDeath to the entity's own death and draws the amount. Dying through the DeathController
 * counts as collecting and applies the effect, while a pick-up whose time runs out is destroyed
 * directly by MoveUpdate.
 */
#include "game/Objects/PowerUps/PickUpController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/PowerUps/FirstEncounter.h"
#include "game/Objects/PowerUps/GlobalPowerUpController.h"
#include "game/Objects/PowerUps/PowerUps.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

void PickUpController::onCreate() {
  if (!pickupController.get()) pickupController.reset(engine().findComponent<GlobalPowerUpController>());
  if (!pickupController.get())
    log::warn("{}: no GlobalPowerUpController in the scene: collecting it has no effect", entity().path());
  Setup();
  // Announced even when no GlobalPowerUpController was found, since meeting a kind does not depend
  // on its effect.
  if (info) ReportFirstEncounter(engine(), info->name());
}

void PickUpController::Setup() {
  if (!deathController.get()) deathController.reset(getComponent<DeathController>());
  if (DeathController* d = deathController.get())
    d->OnDieCallbacks.addPersistent([this] { OnDeath(); }, this, 0, lifetime());
  else
    log::error("{}: a pick-up without a DeathController can never be collected", entity().path());
  // Without timeTillDespawn the timer starts at zero, so the first MoveUpdate with any scaled time
  // passed destroys the pick-up.
  despawnTimer = timeTillDespawn ? timeTillDespawn->value : 0;
  // Drawn once here, so the amount is settled before the pick-up is collected.
  amount = info ? info->GetRandomAmount(engine().system<Random>()) : 0;
}

void PickUpController::MoveUpdate() {
  float ratio = ratioPlanning ? ratioPlanning->value : 1.0f;
  // The ratio slows the countdown along with planning: at 0.5 a timer of 3 lasts 6 seconds, and at
  // 0 it stands still.
  despawnTimer -= time().deltaTime * ratio;
  // The isDestroyed test prevents a second destroy if this runs again before the entity is gone.
  if (despawnTimer < 0 && !entity().isDestroyed()) entity().destroy();
}

void PickUpController::OnDeath() {
  if (!info) return;
  GlobalPowerUpController* g = pickupController.get();
  if (!g) {
    log::warn("{}: collected without a GlobalPowerUpController: {} skipped", entity().path(), info->name());
    return;
  }
  // The three flag kinds ignore the amount; collecting the same one twice before a Reset changes
  // nothing more. The other three add the amount each time.
  switch (info->powerUp) {
    case PowerUps::SpedUp: g->spedUp = true; break;
    case PowerUps::NoMovement: g->nomovement = true; break;
    case PowerUps::Invincible: g->invicible = true; break;
    case PowerUps::OneUp: g->AddHealth(static_cast<float>(amount)); break;
    case PowerUps::TimeUp: g->AddTime(static_cast<float>(amount)); break;
    case PowerUps::Bits: g->AddBits(static_cast<float>(amount)); break;
    // The enum also has values that are no pick-ups; returning here skips the collected message
    // below.
    default:
      log::error("{}: power-up {} is not a pick-up (argument out of range): nothing applied", entity().path(),
                 static_cast<int>(info->powerUp));
      return;
  }
  log::info("Pick-up {} collected (amount {})", info->name(), amount);
}

DL_REGISTER_TYPE(PickUpController, Component) {
  t.field("deathController", &PickUpController::deathController);
  t.field("pickupController", &PickUpController::pickupController);
  t.field("info", &PickUpController::info);
  t.field("timeTillDespawn", &PickUpController::timeTillDespawn);
  t.field("despawnTimer", &PickUpController::despawnTimer);
  t.field("ratioPlanning", &PickUpController::ratioPlanning);
  t.field("amount", &PickUpController::amount);
  t.method("OnDeath", &PickUpController::OnDeath);
}

}  // namespace dl
