#pragma once
// Small displays of the planning phase: the stamina gauge, the remaining-steps counter and the hint
// shown after a press too short to become a dash.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Routine.h"
#include "engine/ui/FadeGroup.h"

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

// Shows nmbrOfRemainingSteps in default number formatting ("3", "2.5"); follows the value's changes.
class RemainingStepsController : public Component {
 public:
  Handle<Label> textMesh;  // the entity's label when not given
  FloatVariable* nmbrOfRemainingSteps = nullptr;

  void UpdateText();

 protected:
  void onStart() override;
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

// A short hint ("hold, then drag") that fades in, stays `showTime` seconds and fades out; a new
// Show() while it is up starts it over. Runs on real time so it reads the same in slowed planning.
class DashHintController : public Component {
 public:
  Handle<FadeGroup> group;  // the entity's fade group when not given
  float fadeTime = 0.15f;
  float showTime = 1.6f;

  void Show();
  bool showing() const { return showing_; }

 protected:
  void onCreate() override;

 private:
  Routine showFor();
  bool showing_ = false;
};

}  // namespace dl
