/*
 * Keeps two ready lights in step with two shared flags. UpdateState puts a payload's state into
 * the flag it addresses, then SetStateLights works out both colours from the flags, records them
 * and passes them to applyColor when that is set.
 */
#include "game/Objects/RoundFlow/ReadyStateController.h"

#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

std::function<void(Component&, Color)> ReadyStateController::applyColor;

void ReadyStateController::UpdateState(const std::any& obj) {
  const IsMasterStruct* s = payloadAs<IsMasterStruct>(obj);
  if (!s) return;
  BoolVariable* target = s->isMaster ? isMasterReady : isClientReady;
  if (target) target->SetValue(s->state);
  // The colours come from the flags, not from the payload: a side without a flag variable stays at
  // notReadyColor even when the payload says true.
  SetStateLights();
}

void ReadyStateController::SetStateLights() {
  masterColor_ = isMasterReady && isMasterReady->value ? readyColor : notReadyColor;
  clientColor_ = isClientReady && isClientReady->value ? readyColor : notReadyColor;
  // The colours are recorded before this return, so masterColor and clientColor are current even
  // with no applyColor.
  if (!applyColor) return;
  if (Component* m = playerMasterReady.get()) applyColor(*m, masterColor_);
  if (Component* c = playerClientReady.get()) applyColor(*c, clientColor_);
}

DL_REGISTER_TYPE(ReadyStateController, Component) {
  t.field("playerMasterReady", &ReadyStateController::playerMasterReady);
  t.field("playerClientReady", &ReadyStateController::playerClientReady);
  t.field("isMasterReady", &ReadyStateController::isMasterReady);
  t.field("isClientReady", &ReadyStateController::isClientReady);
  t.field("notReadyColor", &ReadyStateController::notReadyColor);
  t.field("readyColor", &ReadyStateController::readyColor);
  t.method("UpdateState", &ReadyStateController::UpdateState);
  t.method("SetStateLights", &ReadyStateController::SetStateLights);
}

}  // namespace dl
