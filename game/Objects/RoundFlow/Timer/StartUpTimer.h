#pragma once
// The start-up countdown of a round: 3, 2, 1 on scaled time, then the call to action pops in and fades
// away, and only then may the player act: HasLevelStarted becomes true and OnCanStartLevel is called
// (3 + 0.4 + 0.8 = 4.2 s after the round scene starts). The component removes itself afterwards.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/data/BoundEvent.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"

namespace dl {

class StartUpTimer : public Component {
 public:
  Handle<Label> textMesh;
  std::string localizedStartGameText = "GAME_START_CALL_TO_ACTION";
  float waitTime = 3;
  float timer = 0;
  EventObjectScriptable* OnCanStartLevel = nullptr;
  bool hasStartedLevel = false;
  BoolVariable* HasLevelStarted = nullptr;
  Handle<FadeGroup> group;
  BoundEvent<> OnCountdownNumber;  // each of 3, 2, 1 as it appears (its tick)
  BoundEvent<> OnCallToAction;     // the call to action pops in (its "go")

  static constexpr float kPopTime = 0.4f;   // call to action: fade in and grow to full scale
  static constexpr float kFadeTime = 0.8f;  // then fade out (ease-in quintic)
  static constexpr float kPopScale = 0.4f;  // of the entity's full scale

 protected:
  void onCreate() override;
  void update() override;

 private:
  Routine callToAction();
  void show(const std::string& text);
  Vec3 fullScale_{1, 1, 1};
  int lastShown_ = -1;
};

}  // namespace dl
