/*
 * Puts behaviour on top of a pick-up or booster kind's designer-set fields and saved counters.
 * Unlock state, level and stock live in separate value objects the asset points to; when one is
 * not set, reads give 0 or false and writes do nothing. The draw settings can be replaced from a
 * configuration record, and a random amount is drawn from whatever range is then in place.
 */
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/platform/Random.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/PowerUps/PickUpDocuments.h"
#include "game/Objects/PowerUps/PowerUps.h"

namespace dl {

// The names stand in the order of the enum values 0 to 6; keep the two lists in step.
DL_ENUM(PowerUps, "SpedUp", "NoMovement", "Invincible", "OneUp", "TimeUp", "Bits", "SlowDownTime");

int PowerUpInfoScriptable::AmountOwned() const { return amountOwned ? amountOwned->value : 0; }
bool PowerUpInfoScriptable::IsUnlocked() const { return isUnlocked && isUnlocked->value == 1; }
int PowerUpInfoScriptable::CurrentLevel() const { return currentLevel ? currentLevel->value : 0; }

int PowerUpInfoScriptable::GetRandomAmount(Random& random) const {
  // A fixed amount (1..1) or a reversed range is answered without a draw; 2..5 goes on to give 2,
  // 3 or 4.
  if (maximum <= minimum) return minimum;
  return random.range(minimum, maximum);
}

void PowerUpInfoScriptable::SetUnlocked() {
  if (isUnlocked) isUnlocked->SetValue(1);
}
// No top level is applied here: level 3 becomes 4 whatever the kind.
void PowerUpInfoScriptable::Upgrade() {
  if (currentLevel) currentLevel->SetValue(currentLevel->value + 1);
}
// A negative amount takes from the stock.
void PowerUpInfoScriptable::AddAmount(int amount) {
  if (amountOwned) amountOwned->SetValue(amountOwned->value + amount);
}

void PowerUpInfoScriptable::FillFromRemoteConfig(const PowerUpInfo& s) {
  spawnWeight = s.spawnWeight;
  minimum = s.minimum;
  maximum = s.maximum;
  // A reversed range is reported but kept as it came, not swapped, so GetRandomAmount then answers
  // with minimum.
  if (minimum > maximum)
    log::error("{}: minimum {} is above maximum {}: this pick-up will not be spawned", name(), minimum, maximum);
}

// The upper figure is the exclusive bound: "amount 2..5" means at most 4.
std::string PowerUpInfoScriptable::toString() const {
  return name() + " weight " + std::to_string(spawnWeight) + ", amount " + std::to_string(minimum) + ".." +
         std::to_string(maximum);
}

DL_REGISTER_TYPE(PowerUpInfoScriptable, Asset) {
  t.field("isBooster", &PowerUpInfoScriptable::isBooster);
  t.field("image", &PowerUpInfoScriptable::image);
  t.field("imageMultiple", &PowerUpInfoScriptable::imageMultiple);
  t.field("id", &PowerUpInfoScriptable::id);
  t.field("powerUpRemoteConfigName", &PowerUpInfoScriptable::powerUpRemoteConfigName);
  t.field("spawnWeight", &PowerUpInfoScriptable::spawnWeight);
  t.field("powerUpName", &PowerUpInfoScriptable::powerUpName);
  t.field("title", &PowerUpInfoScriptable::title);
  t.field("powerUp", &PowerUpInfoScriptable::powerUp);
  t.field("minimum", &PowerUpInfoScriptable::minimum);
  t.field("maximum", &PowerUpInfoScriptable::maximum);
  t.field("isUnlocked", &PowerUpInfoScriptable::isUnlocked);
  t.field("currentLevel", &PowerUpInfoScriptable::currentLevel);
  t.field("pickupPrefeb", &PowerUpInfoScriptable::pickupPrefeb);
  t.field("amountOwned", &PowerUpInfoScriptable::amountOwned);
  t.field("isActivated", &PowerUpInfoScriptable::isActivated);
  t.field("backgroundColor", &PowerUpInfoScriptable::backgroundColor);
  t.method("SetUnlocked", &PowerUpInfoScriptable::SetUnlocked);
  t.method("Upgrade", &PowerUpInfoScriptable::Upgrade);
  t.method("AddAmount", &PowerUpInfoScriptable::AddAmount);
}

}  // namespace dl
