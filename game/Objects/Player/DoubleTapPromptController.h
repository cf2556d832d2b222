#pragma once
// The pulsing launch prompt: shown one second after a dash exists in Planning, hidden again when the
// next dash is committed or the chain is gone.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class GameStateVariable;
class IntVariable;
class FadeGroup;

class DoubleTapPromptController : public Component {
 public:
  static constexpr const char* kLoopId = "Fade Loop";
  static constexpr float kHideTime = 0.2f;

  GameStateVariable* gameState = nullptr;
  Handle<FadeGroup> group;  // the entity's fade group (taken when created)
  float fadeTime = 1;
  float middleFadeAmount = 0.5f;
  float timeToWait = 1;
  IntVariable* numberOfDashesCreated = nullptr;
  float timer = 0;
  bool isVisible = false;

  void OnCreatedPath();       // hides the prompt
  void CheckNumberOfDashes(); // hides it when no dash exists
  void StartLoop();           // starts the pulse

 protected:
  void onCreate() override;
  void onDestroy() override;
  void update() override;

 private:
  SubscriptionBag subs_;
};

}  // namespace dl
