/*
 * Plays a list of sprites by writing the current one into the SpriteRenderer beside it. Each
 * update passes scaled or unscaled time to advance(), which collects it in timer_, moves index_ by
 * whole frames and calls show() if the index changed. Play() and SetFrame() restart the timer and
 * show their frame at once.
 */
#include "engine/render/SpriteAnimator.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace dl {

DL_REGISTER_TYPE(SpriteAnimator, Component) {
  t.field("frames", &SpriteAnimator::frames);
  t.field("fps", &SpriteAnimator::fps);
  t.field("loop", &SpriteAnimator::loop);
  t.field("playOnEnable", &SpriteAnimator::playOnEnable);
  t.field("useUnscaledTime", &SpriteAnimator::useUnscaledTime);
  t.field("OnFinished", &SpriteAnimator::OnFinished);
  t.method("Play", &SpriteAnimator::Play);
  t.method("Stop", &SpriteAnimator::Stop);
  t.method("SetFps", &SpriteAnimator::SetFps);
  t.method("SetFrame", &SpriteAnimator::SetFrame);
}

void SpriteAnimator::onEnable() {
  if (playOnEnable) Play();
  else show();
}

void SpriteAnimator::update() { advance(useUnscaledTime ? time().unscaledDeltaTime : time().deltaTime); }

SpriteRenderer* SpriteAnimator::target() {
  // The lookup is kept in a handle and repeated while that is empty; the warning comes only once.
  if (auto* r = renderer_.get()) return r;
  auto* r = getComponent<SpriteRenderer>();
  renderer_.reset(r);
  if (!r && !warned_) {
    warned_ = true;
    log::warn("SpriteAnimator on {} has no SpriteRenderer to show its frames", entityName());
  }
  return r;
}

Sprite* SpriteAnimator::currentFrame() const {
  return index_ >= 0 && index_ < static_cast<int>(frames.size()) ? frames[index_] : nullptr;
}

void SpriteAnimator::show() {
  if (frames.empty()) return;
  if (auto* r = target()) r->sprite = currentFrame();
}

void SpriteAnimator::Play() {
  index_ = 0;
  timer_ = 0;
  // With no frames it never starts, so no finished event fires either.
  playing_ = !frames.empty();
  show();
}

void SpriteAnimator::Stop() { playing_ = false; }

void SpriteAnimator::SetFrame(int index) {
  if (frames.empty()) return;
  index_ = std::clamp(index, 0, static_cast<int>(frames.size()) - 1);
  timer_ = 0;
  show();
}

void SpriteAnimator::advance(float dt) {
  if (!playing_ || dt <= 0 || fps <= 0 || frames.empty()) return;
  const float frameTime = 1.0f / fps;
  const int n = static_cast<int>(frames.size());
  timer_ += dt;
  bool changed = false;
  // A long step may pass several frames: at 10 fps, 0.25 s moves two frames and leaves 0.05 s. The
  // small tolerance keeps rounding in the summed time from delaying a frame by one update.
  while (timer_ >= frameTime - 1e-6f) {
    timer_ -= frameTime;
    if (index_ + 1 < n) {
      ++index_;
      changed = true;
      continue;
    }
    if (loop) {
      index_ = 0;
      changed = true;
      onLooped.invoke();
      continue;
    }
    // State is settled and the last frame shown before the events fire, so a handler can call
    // Play() again without its restart being overwritten here.
    playing_ = false;
    timer_ = 0;
    if (changed) show();
    onFinished.invoke();
    OnFinished.invoke();
    return;
  }
  if (changed) show();
}

}  // namespace dl
