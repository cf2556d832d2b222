#pragma once
// Hands out the extra dash step that a combo of 3 earns. The combo settles its run when the round changes
// into Planning (nmbrOfExtraSteps becomes 0 or 1) while the planner refills its stamina on the same
// change; which of the two listeners runs first is not fixed, so the grant waits for the end of that
// frame. An extra step is a share of the creature's planning stamina on top of the refill: enough for
// one more dash. A notice (template, optional) rises from the creature, and OnExtraStepGranted is
// invoked for sounds and displays.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class FloatVariable;
class GameStateVariable;
class PlayerLineDragPathing;

class ExtraStepGranter : public Component {
 public:
  GameStateVariable* gameState = nullptr;
  FloatVariable* nmbrOfExtraSteps = nullptr;
  Handle<PlayerLineDragPathing> pathing;  // the scene's planner when not set
  float staminaShare = 0.35f;             // of the creature's planning stamina, per extra step
  TemplateRef notice;                     // shown above the creature when a step is granted
  std::string noticeKey = "ROUND_EXTRA_STEP";  // localization key of the notice's text
  BoundEvent<> OnExtraStepGranted;

  // The stamina an extra step is worth now.
  float StaminaPerStep();
  // Grants nmbrOfExtraSteps' steps now (what the end of a frame that entered Planning does).
  void GrantPendingSteps();

 protected:
  void onCreate() override;
  void onDestroy() override { stateSub_.reset(); }
  void lateUpdate() override;

 private:
  PlayerLineDragPathing* planner();
  Subscription stateSub_;
  bool pending_ = false;
};

}  // namespace dl
