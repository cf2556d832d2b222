#include "game/Objects/Player/PlayerDisplays.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

void PlayerStaminaView::onCreate() {
  if (!slider) slider.reset(entity().getComponent<Slider>());
}

void PlayerStaminaView::UpdateSlider() {
  Slider* s = slider.get();
  if (!s) return;
  if (playerInfo) s->maxValue = playerInfo->MaxStaminaAmount();
  if (remainingStamina) s->setValue(remainingStamina->value);
}

void RemainingStepsController::UpdateText() {
  Label* label = textMesh.get();
  if (!label || !nmbrOfRemainingSteps) return;
  label->SetText(fmt::format("{}", nmbrOfRemainingSteps->value));
}

DL_REGISTER_TYPE(PlayerStaminaView, Component) {
  t.field("playerInfo", &PlayerStaminaView::playerInfo);
  t.field("remainingStamina", &PlayerStaminaView::remainingStamina);
  t.field("slider", &PlayerStaminaView::slider);
  t.method("UpdateSlider", &PlayerStaminaView::UpdateSlider);
}

DL_REGISTER_TYPE(RemainingStepsController, Component) {
  t.field("textMesh", &RemainingStepsController::textMesh);
  t.field("nmbrOfRemainingSteps", &RemainingStepsController::nmbrOfRemainingSteps);
  t.method("UpdateText", &RemainingStepsController::UpdateText);
}

}  // namespace dl
