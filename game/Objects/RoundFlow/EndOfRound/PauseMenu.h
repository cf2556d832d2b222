#pragma once
// Pausing the round. The pause button toggles: only a running creature (Moving) can be paused, and a
// paused round always resumes into Moving. With `stopTime` the pause also stops time (time scale 0).
// PauseMenuFadeHandler brings the pause menu in on real time, since scaled time stands still then.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/ui/FadeGroup.h"
#include "game/HelperScripts/Values/GameStateVariable.h"

namespace dl {

class PauseMenu : public Component {
 public:
  GameStateVariable* stateVariable = nullptr;
  bool stopTime = true;
  BoundEvent<> OnPauseMenuActivate;
  BoundEvent<> OnPauseMenuDeactivate;

  // The pause button: resumes a paused round, pauses a moving one, and does nothing otherwise.
  void PauseGame();
  // Pause only from Moving, Resume only from Pause; other calls are ignored.
  void Pause();
  void Resume();
  // The round is being left from the pause menu: it stays paused (and frozen, with stopTime) until its
  // scene is gone; later toggles, pauses and resumes are ignored.
  void LeaveRound();

 protected:
  void onDestroy() override;

 private:
  bool is(GameState s) const { return stateVariable && stateVariable->value == s; }
  bool stoppedTime_ = false;  // this menu set the time scale to 0 and has not given it back yet
  bool leaving_ = false;
};

class PauseMenuFadeHandler : public Component {
 public:
  Handle<FadeGroup> holderObject;
  Handle<FadeGroup> titleGroup;
  Handle<FadeGroup> buttonsGroup;
  float fadeInTime = 1;
  float buttonFadeOffset = 0.3f;
  float startOffset = 0.5f;

  static constexpr float kHolderFadeTime = 0.3f;

  void FadeOut();

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  Routine fadeIn();
};

}  // namespace dl
