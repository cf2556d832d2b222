#pragma once
// Frame-by-frame animation: shows `frames` one after another on the SpriteRenderer of the same entity,
// `fps` frames a second. Frame i is shown from i/fps until (i+1)/fps after Play(). A looping animation
// wraps to frame 0 (onLooped fires); a one-shot one stays on its last frame once that frame's time is
// over, stops, and fires OnFinished (scene bindings) and onFinished (code).
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/data/BoundEvent.h"
#include "engine/render/Sprite.h"

namespace dl {

class SpriteRenderer;

class SpriteAnimator : public Component {
 public:
  std::vector<Sprite*> frames;
  float fps = 12;
  bool loop = true;
  bool playOnEnable = true;
  bool useUnscaledTime = false;  // keeps running while the game is paused
  BoundEvent<> OnFinished;

  CallbackList<> onFinished;
  CallbackList<> onLooped;

  void Play();       // from frame 0
  void Stop();       // holds the current frame
  void SetFps(float f) { fps = f; }
  void SetFrame(int index);

  bool isPlaying() const { return playing_; }
  int frameIndex() const { return index_; }
  Sprite* currentFrame() const;
  // Steps by dt seconds (the frame update calls it).
  void advance(float dt);

 protected:
  void onEnable() override;
  void update() override;

 private:
  void show();
  SpriteRenderer* target();

  Handle<SpriteRenderer> renderer_;
  int index_ = 0;
  float timer_ = 0;
  bool playing_ = false;
  bool warned_ = false;
};

}  // namespace dl
