#pragma once
// What shows the round clock: LevelTimerShower takes the clock display away in worlds without a clock;
// RoundClockLabel is the HUD's figure; TimeLeftPromptController flashes a large 5, 4, 3, 2, 1, 0 over
// the arena in the last seconds. Both show the same whole second (shownSeconds).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"

namespace dl {

// The whole second a clock shows for `secondsLeft`: rounded up, so 3.2 s reads 4 and the clock reads 0
// only once it has run out.
int shownSeconds(float secondsLeft);

// Destroys its own entity, when it first runs, in a world that has no level timer.
class LevelTimerShower : public Component {
 protected:
  void onStart() override;
};

// The HUD clock: `prefix` + shownSeconds(timer) on the entity's label, every frame.
class RoundClockLabel : public Component {
 public:
  FloatVariable* timer = nullptr;
  Handle<Label> label;  // the entity's label when not given
  std::string prefix;

 protected:
  void onStart() override;
  void update() override;

 private:
  int shown_ = -1;
};

class TimeLeftPromptController : public Component {
 public:
  FloatVariable* timerTime = nullptr;  // the round clock's seconds left
  BoolVariable* isUsingTimer = nullptr;
  BoolVariable* levelStarted = nullptr;
  float minTimeToShow = 5;
  Handle<Label> timePrompt;
  Handle<FadeGroup> group;
  float fadeInTime = 0;
  int lastPromptValue = -1;
  bool hasShown = false;
  BoundEvent<> OnNewPromptValue;  // each new last-seconds number (its warning sound)

  static constexpr float kHideTime = 0.3f;   // fading away when time was given back
  static constexpr float kFlickTime = 0.1f;  // each number flicks out before the next comes in

  // Fades the prompt in and shows the clock's current whole second (rounded up).
  void ShowNewTime();

 protected:
  void onStart() override;
  void update() override;

 private:
  void fadeGroup(float to, float duration, bool thenShow);
  void show(int seconds);
  bool hasClock_ = true;
};

}  // namespace dl
