#pragma once
// Small motion components, each driving its own tweens on its entity: slide-ins and slide-outs, group
// fades, the selection pulse, the idle bounce, the error shake, the success punch, a colour swap, a mask
// reveal and the screen cover that hides scene changes. Each tags its tweens with a fixed id and stops
// its own tweens when destroyed (its own only: another instance's tweens of the same id keep running).
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"

namespace dl {

// Keeps the handles of the tweens a component started, to stop exactly those.
class OwnedTweens {
 public:
  template <class H> H& keep(H h) { refs_.push_back(h); return h; }
  void add(const TweenRef& r) { refs_.push_back(r); }
  void killAll();
  bool anyActive() const;
 private:
  std::vector<TweenRef> refs_;
};

class SelectedTween : public Component {
 public:
  float scaleUpSize = 0.3f;
  float scaleTime = 1;
  void SelectUp();
  void SelectDown();
 protected:
  void onDestroy() override;
 private:
  OwnedTweens owned_;
};

class SpriteMaskFadeInTween : public Component {
 public:
  float fadeInDuration = 1;
  BoundEvent<> OnDoneFadeIn;
 protected:
  void onStart() override;
  void onDestroy() override;
 private:
  OwnedTweens owned_;
};

class BounceTween : public Component {
 public:
  float maxBounceAmount = 0.03f;
  float timeToFullBounce = 1;
 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
 private:
  OwnedTweens owned_;
};

class CanvasActivation : public Component {
 public:
  Handle<FadeGroup> canvasGroup;  // found when enabled
  void ActivateCanvas(bool isActive);
 protected:
  void onEnable() override;
};

class ColorTween : public Component {
 public:
  Color color1{1, 1, 1, 1};
  Color color2{0.5f, 0.5f, 0.5f, 1};
  float time = 1;
  Handle<Image> image;  // default: the Image on the same entity
  void SetColor1();
  void SetColor2();
 protected:
  void onCreate() override;
  void onDestroy() override;
 private:
  void to(Color c);
};

class ErrorTween : public Component {
 public:
  float errorTime = 1;
  float shakeAmount = 1;
  bool isPunched = false;
  void ErrorShake();
 protected:
  void onDestroy() override;
 private:
  OwnedTweens owned_;
  float baseRotation_ = 0;
};

class FadeInAlphaTween : public Component {
 public:
  Handle<FadeGroup> group;  // default: the FadeGroup on the same entity
  float startPosition = 0;  // starting opacity
  float time = 1;
  Ease ease = Ease::Flash;
 protected:
  void onEnable() override;
  void onDestroy() override;
};

class FadeInTween : public Component {
 public:
  float startPosition = 0;  // starting anchored x
  float time = 1;
  Ease ease = Ease::Flash;
 protected:
  void onEnable() override;
  void onDestroy() override;
 private:
  OwnedTweens owned_;
};

class FadeOutAlphaTween : public Component {
 public:
  Handle<FadeGroup> group;
  float endPosition = 0;  // final opacity
  float time = 1;
  Ease ease = Ease::Flash;
  void FadeOutAlpha(bool isInteractable);
 protected:
  void onCreate() override;
  void onDestroy() override;
};

class FadeOutTween : public Component {
 public:
  float endPosition = 0;  // final anchored x
  float time = 1;
  Ease ease = Ease::Flash;
  BoundEvent<> OnComplete;
  void FadeOut();
};

class FadeScreenTween : public Component {
 public:
  static constexpr const char* kHalfway = "FADEHALFWAY";
  static constexpr const char* kDone = "FADEDONE";
  float totalFadeTime = 1;
  float outOfScreenPosition = 0;
  BoundEvent<std::string> OnFadeEvent;
  CallbackList<const std::string&> fadeEvents;  // code listeners, after OnFadeEvent
  void FinishFade();
 protected:
  void onStart() override;
  void onDestroy() override;
 private:
  void announce(const std::string& what);
  OwnedTweens owned_;
};

class SuccessTween : public Component {
 public:
  float punchForce = 1;
  float punchTime = 1;
  void ShowSuccess();
};

}  // namespace dl
