/*
 * Turns earned extra steps into stamina for the planner, in two stages. The game state callback
 * only marks the grant as pending, and lateUpdate carries it out once, through GrantPendingSteps.
 * That method reads the number of steps at that moment, adds the stamina, shows the optional
 * notice and then invokes the event.
 */
#include "game/Objects/Scoring/ExtraStepGranter.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Enemies/Death/WorldLabel.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"

namespace dl {

void ExtraStepGranter::onCreate() {
  if (!gameState || !nmbrOfExtraSteps) {
    log::warn("ExtraStepGranter on {} needs gameState and nmbrOfExtraSteps: no extra steps are granted", entityName());
    return;
  }
  Handle<ExtraStepGranter> self(this);
  stateSub_ = gameState->OnValueChangedCallbacks.add(
      [self] {
        auto* g = self.get();
        // gameState needs no null test here, because onCreate returns before subscribing when it
        // is missing.
        if (g && g->gameState->value == GameState::Planning) g->pending_ = true;
      },
      this, 0, lifetime());
}

// Looks the planner up when first needed and keeps it; a handle that no longer resolves leads to a
// new search.
PlayerLineDragPathing* ExtraStepGranter::planner() {
  if (!pathing.get()) pathing.reset(engine().findComponent<PlayerLineDragPathing>());
  return pathing.get();
}

float ExtraStepGranter::StaminaPerStep() {
  PlayerLineDragPathing* p = planner();
  return p ? p->PlayerStamina() * staminaShare : 0.0f;
}

void ExtraStepGranter::lateUpdate() {
  if (!pending_) return;
  // Cleared before the grant, so a change into Planning set off by the grant itself stays pending
  // for the next frame.
  pending_ = false;
  GrantPendingSteps();
}

void ExtraStepGranter::GrantPendingSteps() {
  const float steps = nmbrOfExtraSteps ? nmbrOfExtraSteps->value : 0.0f;
  // Written as a negated test so that NaN is turned away along with 0 and negative counts.
  if (!(steps > 0)) return;
  PlayerLineDragPathing* p = planner();
  if (!p) {
    log::warn("ExtraStepGranter on {}: no planner in the scene; the extra step is lost", entityName());
    return;
  }
  // With a planning stamina of 10 and a share of 0.35, one step adds 3.5.
  p->GrantExtraStamina(steps * StaminaPerStep());
  if (!notice.name.empty()) {
    Vec3 at = p->entity().position();
    at.y += 0.9f;
    // A notice that cannot be created or has no label does not undo the grant: the stamina is
    // already added, and the event below still goes out.
    if (Entity* n = instantiate(notice, at, 0, nullptr, entity().scene()))
      if (auto* label = n->getComponentInChildren<WorldLabel>(); label && !noticeKey.empty())
        label->SetText(localization(Engine::current()).text(noticeKey));
  }
  OnExtraStepGranted.invoke();
}

DL_REGISTER_TYPE(ExtraStepGranter, Component) {
  t.field("gameState", &ExtraStepGranter::gameState);
  t.field("nmbrOfExtraSteps", &ExtraStepGranter::nmbrOfExtraSteps);
  t.field("pathing", &ExtraStepGranter::pathing);
  t.field("staminaShare", &ExtraStepGranter::staminaShare);
  t.field("notice", &ExtraStepGranter::notice);
  t.field("noticeKey", &ExtraStepGranter::noticeKey);
  t.field("OnExtraStepGranted", &ExtraStepGranter::OnExtraStepGranted);
  t.method("GrantPendingSteps", &ExtraStepGranter::GrantPendingSteps);
}

}  // namespace dl
