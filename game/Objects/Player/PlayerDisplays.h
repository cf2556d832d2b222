#pragma once
// Two small displays of the planning phase: the stamina gauge and the remaining-steps counter.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class PlayerInformationScriptable;
class FloatVariable;
class Slider;
class Label;

// The stamina gauge: full scale = the profile's MaxStaminaAmount, value = the stamina left.
class PlayerStaminaView : public Component {
 public:
  PlayerInformationScriptable* playerInfo = nullptr;
  FloatVariable* remainingStamina = nullptr;
  Handle<Slider> slider;  // the entity's slider (taken when created if not given)

  void UpdateSlider();

 protected:
  void onCreate() override;
};

// Shows nmbrOfRemainingSteps in default number formatting ("3", "2.5").
class RemainingStepsController : public Component {
 public:
  Handle<Label> textMesh;
  FloatVariable* nmbrOfRemainingSteps = nullptr;

  void UpdateText();
};

}  // namespace dl
