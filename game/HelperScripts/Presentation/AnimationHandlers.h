#pragma once
// Frame-by-frame sprite animation played by the game's own small player: a picture (UI image or world
// sprite) steps through frames at a fixed rate in three phases (intro, idle loop, outro); an idle loop
// may switch now and then to a glitched variant. Plus helpers relaying animation events and triggers.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundEvent.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace dl {

class AnimationSettings : public Asset {
 public:
  CallbackList<> OnFinishedLoop;
  bool reverse = false;
  int fps = 24;
  bool hasEndEvent = false;
  CallbackList<> OnEndEvent;

  virtual std::vector<Sprite*> GetSprites() const = 0;
  // Advances `index` and returns the frame to show.
  virtual Sprite* GetSprite(int& index) = 0;
  // A private copy of the design data (run-time state and callbacks are not copied).
  virtual std::shared_ptr<AnimationSettings> clone() const = 0;

 protected:
  // One step through `frames`; `onWrap` runs at the wrap before the end and loop events.
  template <class F> Sprite* step(const std::vector<Sprite*>& frames, int& index, F onWrap);
  void copyBase(AnimationSettings& to) const;
};

class SingleAnimationSettings : public AnimationSettings {
 public:
  std::vector<Sprite*> sprites;
  std::vector<Sprite*> GetSprites() const override { return sprites; }
  Sprite* GetSprite(int& index) override;
  std::shared_ptr<AnimationSettings> clone() const override;
};

class SingleAnimationWithGlitchEffectSettings : public AnimationSettings {
 public:
  bool isGlitching = false;
  std::vector<Sprite*> normalLoopSprites;
  std::vector<Sprite*> glitchLoopSprites;
  float glitchChance = 1;
  std::vector<Sprite*> GetSprites() const override { return normalLoopSprites; }
  Sprite* GetSprite(int& index) override;
  std::shared_ptr<AnimationSettings> clone() const override;
};

enum class AnimationState { INTRO = 0, IDLE = 1, OUTRO = 2 };

// Shared machinery of the two handlers.
class AnimationPhases {
 public:
  using State = AnimationState;
  bool isIntroUsed = false, isIdleUsed = true, isOutroUsed = false;
  AnimationSettings* introSettings = nullptr;
  AnimationSettings* idleSettings = nullptr;
  AnimationSettings* outroSettings = nullptr;
  State currentState = State::INTRO;
  int currentIndex = 0;
  float timer = 0;

  AnimationSettings* settingsOf(State s) const;
  bool used(State s) const;

 protected:
  std::shared_ptr<AnimationSettings> copies_[3];
  Subscription loopSub_;
  const void* loopSettings_ = nullptr;  // the settings loopSub_ listens to
  Subscription outroEndSub_;
};

class SingleAnimationHandler : public Component, public AnimationPhases {
 public:
  int idleOffset = 0;
  BoundEvent<> OnOutroEnd;
  Handle<Image> image;

  void ShowOutro() { SwapToState(State::OUTRO); }
  void SetAnimationSettings(State state, AnimationSettings* animationSettings);
  void SwapToState(State state);

 protected:
  void onCreate() override;
  void update() override;
  void onDestroy() override;

 private:
  void show(Sprite* s);
  void onLoopEnded();
};

class SingleSpriteAnimationHandler : public Component, public AnimationPhases {
 public:
  Handle<SpriteRenderer> spriteRenderer;
  CallbackList<> OnFinishedLoop;

  void ShowOutro() { SwapToState(State::OUTRO); }
  AnimationSettings* GetIdleSO() const { return idleSettings; }
  void SwapToState(State state);

 protected:
  void onStart() override;
  void update() override;

 private:
  bool ready_ = false;
};

class AnimatorEventActivator : public Component {
 public:
  BoundEvent<> OnEventReceived;
  BoundEvent<std::string> OnStringEventReceived;
  void EventReceived() { OnEventReceived.invoke(); }
  void EventStringReceived(std::string eventName) { OnStringEventReceived.invoke(eventName); }
};

// Sets a trigger on the entity's animation controller: any component registered with a "SetTrigger"
// operation taking a text.
class TriggerAnimatorState : public Component {
 public:
  Handle<Component> animator;  // found when enabled
  std::string triggerName;
  void PlayAnimation();
 protected:
  void onEnable() override;
};

class ImageAnimator : public Component {
 public:
  Handle<Image> icon;
  std::vector<Sprite*> spriteSheet;
  int currentFrame = 0;
 protected:
  void update() override;
};

}  // namespace dl
