/*
 * Rebuilds a row of heart entities from three templates, as children of this entity. onCreate
 * subscribes to the lives variable, and each change runs UpdateLives, which removes the old
 * children and calls add once for each kind of heart. Nothing is updated in place, so children put
 * here by other means are removed as well.
 */
#include "game/Objects/Player/Collision/PlayerHealthBar.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

void PlayerHealthBar::onCreate() {
  if (playerLives) sub_ = playerLives->OnValueChangedCallbacks.add([this] { UpdateLives(); }, this, 0, lifetime());
  // The subscription reports just later changes, so the first set of hearts is drawn here.
  UpdateLives();
}

void PlayerHealthBar::add(const TemplateRef& t, int count) {
  // Zero or negative counts are normal results of the subtractions in UpdateLives, and an unset
  // template draws no warning while none of its hearts are needed.
  if (count <= 0) return;
  if (!t.valid()) {
    log::warn("PlayerHealthBar on {}: a heart template is not set", entityName());
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (!instantiate(t, entity().position(), 0, entityPtr(), entity().scene())) return;  // logged there
  }
}

void PlayerHealthBar::UpdateLives() {
  // Old hearts leave at once (inactive) and are destroyed at the frame's safe point.
  for (Entity* child : std::vector<Entity*>(entity().children()))
    if (!child->isDestroyed()) {
      child->setActive(false);
      child->destroy();
    }
  // A negative count (never written by DeathController, but possible from scene data) shows no heart.
  int lives = std::max(playerLives ? playerLives->value : 0, 0);
  int granted = playerInformation ? playerInformation->HealthBoost() : lives;
  // With 3 lives, a boost of 5 and maxHealthUpgrades at 50, most is 50 / 5 = 10: 3 full, 2 empty
  // and 5 future hearts.
  int most = playerInformation && playerInformation->maxHealthUpgrades ? playerInformation->maxHealthUpgrades->value / 5
                                                                       : std::max(granted, lives);
  add(lifeBarTemplate, lives);
  add(lifeBarEmptyTemplate, granted - lives);
  add(lifeBarFutureEmptyTemplate, most - std::max(granted, lives));
}

DL_REGISTER_TYPE(PlayerHealthBar, Component) {
  t.field("lifeBarTemplate", &PlayerHealthBar::lifeBarTemplate);
  t.field("lifeBarEmptyTemplate", &PlayerHealthBar::lifeBarEmptyTemplate);
  t.field("lifeBarFutureEmptyTemplate", &PlayerHealthBar::lifeBarFutureEmptyTemplate);
  t.field("playerLives", &PlayerHealthBar::playerLives);
  t.field("playerInformation", &PlayerHealthBar::playerInformation);
  t.method("UpdateLives", &PlayerHealthBar::UpdateLives);
}

}  // namespace dl
