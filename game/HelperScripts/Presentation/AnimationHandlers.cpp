/*
 * Steps through sprite lists and shows the frames in a UI image or a world sprite. Each handler
 * first swaps the settings of its used phases for private copies, then its update waits out one
 * frame time and passes its currentIndex to GetSprite. That advances the index and, at the wrap,
 * fires the callbacks through which the handler moves to its next phase, so the copies must exist
 * before the handler subscribes. Two smaller components fire a trigger by name and flip an image
 * through a sheet.
 */
#include "game/HelperScripts/Presentation/AnimationHandlers.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"

namespace dl {

// ---------------------------------------------------------------- settings

template <class F> Sprite* AnimationSettings::step(const std::vector<Sprite*>& frames, int& index, F onWrap) {
  // The index moves before the frame is read. With 4 frames, a call with index 0 returns frames[1]
  // and one with index 3 wraps to frames[0]; reversed, the same calls return frames[2] and
  // frames[3]. An empty list returns nullptr and fires nothing.
  const int n = static_cast<int>(frames.size());
  if (n == 0) return nullptr;
  index += 1;
  if (index >= n || index < 0) {
    // This is the handler's own currentIndex, so it is reset before the callbacks run: a callback
    // that swaps the phase may set it again, and that value must stand.
    index = 0;
    // Taken before the callbacks: they may switch the handler to other settings.
    Sprite* frame = reverse ? frames[n - 1] : frames[0];
    onWrap();
    if (hasEndEvent) OnEndEvent.invoke();
    OnFinishedLoop.invoke();
    return frame;
  }
  return reverse ? frames[n - 1 - index] : frames[index];
}

// A field added to the base class has to be copied here too, or the handlers, which play clones,
// would run with its default.
void AnimationSettings::copyBase(AnimationSettings& to) const {
  to.setName(name());
  to.reverse = reverse;
  to.fps = fps;
  to.hasEndEvent = hasEndEvent;
}

Sprite* SingleAnimationSettings::GetSprite(int& index) { return step(sprites, index, [] {}); }

std::shared_ptr<AnimationSettings> SingleAnimationSettings::clone() const {
  auto c = std::make_shared<SingleAnimationSettings>();
  copyBase(*c);
  c->sprites = sprites;
  return c;
}

// The switch is decided at a wrap, so a list plays to its end before the other takes over. A
// glitchChance of 0.25 starts a glitch loop after about one normal loop in four, and 0 starts
// none. The glitch loop runs once and falls back to the normal one. The frame returned at the wrap
// still comes from the list that just ended.
Sprite* SingleAnimationWithGlitchEffectSettings::GetSprite(int& index) {
  if (!isGlitching) {
    return step(normalLoopSprites, index, [this] {
      float u = static_cast<float>(Engine::current().system<Random>().nextU32() / 4294967296.0);  // [0, 1)
      if (u < glitchChance) isGlitching = true;
    });
  }
  return step(glitchLoopSprites, index, [this] { isGlitching = false; });
}

// isGlitching is not copied, so a clone begins in the normal loop.
std::shared_ptr<AnimationSettings> SingleAnimationWithGlitchEffectSettings::clone() const {
  auto c = std::make_shared<SingleAnimationWithGlitchEffectSettings>();
  copyBase(*c);
  c->normalLoopSprites = normalLoopSprites;
  c->glitchLoopSprites = glitchLoopSprites;
  c->glitchChance = glitchChance;
  return c;
}

// ---------------------------------------------------------------- phases

AnimationSettings* AnimationPhases::settingsOf(State s) const {
  switch (s) {
    case State::INTRO: return introSettings;
    case State::IDLE: return idleSettings;
    case State::OUTRO: return outroSettings;
  }
  // Reached for a value outside the enum, such as a cast integer.
  return nullptr;
}

bool AnimationPhases::used(State s) const {
  switch (s) {
    case State::INTRO: return isIntroUsed;
    case State::IDLE: return isIdleUsed;
    case State::OUTRO: return isOutroUsed;
  }
  return false;
}

namespace {
// Private copies of the used phases' settings, so run-time state is not shared between handlers.
void makeCopies(AnimationPhases& h, std::shared_ptr<AnimationSettings> (&copies)[3]) {
  // The slots follow the enum values 0, 1, 2, because i serves both as a State and as the index of
  // the copy. The handler's pointer is redirected to the copy, which the shared_ptr in copies
  // keeps alive. An unused phase goes on pointing at the original asset.
  AnimationSettings** slots[3] = {&h.introSettings, &h.idleSettings, &h.outroSettings};
  for (int i = 0; i < 3; ++i) {
    if (h.used(static_cast<AnimationState>(i)) && *slots[i]) {
      copies[i] = (*slots[i])->clone();
      *slots[i] = copies[i].get();
    }
  }
}
AnimationState startState(const AnimationPhases& h) {
  // An unused intro would never end: start in the idle loop then.
  return h.isIntroUsed ? AnimationState::INTRO : AnimationState::IDLE;
}
}  // namespace

// ---------------------------------------------------------------- interface picture handler

void SingleAnimationHandler::show(Sprite* s) {
  // The component is looked up while the handle is empty. A null frame leaves the present picture
  // in place.
  if (!image.get()) image.reset(getComponent<Image>());
  if (Image* img = image.get(); img && s) {
    img->shape = ImageShape::Sprite;
    img->sprite = s;
  }
}

// The copies come first, so that the subscriptions attach to the lists that will really fire. The
// first frame comes last, since GetSprite may already wrap and fire them. An idleOffset of 3 makes
// a long enough idle list open on frames[4], so handlers sharing one animation can run out of
// step.
void SingleAnimationHandler::onCreate() {
  if (!image.get()) image.reset(getComponent<Image>());
  makeCopies(*this, copies_);
  State first = startState(*this);
  currentState = first;
  currentIndex = first == State::IDLE ? idleOffset : 0;
  if (used(first))
    if (auto* s = settingsOf(first)) {
      Handle<SingleAnimationHandler> self(this);
      loopSub_ = s->OnFinishedLoop.add([self] { if (auto* h = self.get()) h->onLoopEnded(); });
    }
  // Listens from the start, whatever phase is playing. OnEndEvent fires just when hasEndEvent is
  // set, so OnOutroEnd depends on that flag in the outro's settings.
  if (outroSettings) {
    Handle<SingleAnimationHandler> self(this);
    outroEndSub_ = outroSettings->OnEndEvent.add([self] { if (auto* h = self.get()) h->OnOutroEnd.invoke(); });
  }
  if (auto* s = settingsOf(currentState)) show(s->GetSprite(currentIndex));
}

// Restarts the index and links the loop callback to the new phase. Nothing is drawn here: the new
// phase's picture appears with the next step in update().
void SingleAnimationHandler::SwapToState(State state) {
  if (used(currentState)) loopSub_.reset();
  currentIndex = 0;
  currentState = state;
  if (used(state))
    if (auto* s = settingsOf(state)) {
      Handle<SingleAnimationHandler> self(this);
      loopSub_ = s->OnFinishedLoop.add([self] { if (auto* h = self.get()) h->onLoopEnded(); });
    }
}

// Intro and outro lead into idle when it is used and otherwise repeat. Idle yields itself, and the
// comparison at the end then spares a relink at each loop.
void SingleAnimationHandler::onLoopEnded() {
  State next = currentState;
  switch (currentState) {
    case State::INTRO: next = isIdleUsed ? State::IDLE : State::INTRO; break;
    case State::IDLE: next = State::IDLE; break;
    case State::OUTRO: next = isIdleUsed ? State::IDLE : State::OUTRO; break;
  }
  if (next != currentState) SwapToState(next);
}

void SingleAnimationHandler::update() {
  timer += time().unscaledDeltaTime;  // animations run on while the game is paused
  AnimationSettings* s = settingsOf(currentState);
  // An fps of 0 or less holds the picture still and keeps the division below from being reached.
  if (!s || s->fps <= 0) return;
  if (timer >= 1.0f / static_cast<float>(s->fps)) {
    show(s->GetSprite(currentIndex));
    // Surplus time is dropped, so one update advances one frame at most. At 24 fps a frame lasts
    // about 0.042 s, and a hitch of 0.2 s still moves one frame on instead of skipping four.
    timer = 0;
  }
}

void SingleAnimationHandler::SetAnimationSettings(State state, AnimationSettings* settings) {
  int i = static_cast<int>(state);
  if (i < 0 || i > 2) return;
  // The clone is complete before the assignment releases the old copy, so even the settings now in
  // use can be cloned.
  copies_[i] = settings ? settings->clone() : nullptr;
  AnimationSettings** slots[3] = {&introSettings, &idleSettings, &outroSettings};
  *slots[i] = copies_[i].get();
  Handle<SingleAnimationHandler> self(this);
  // The lists now live on the new copy.
  if (state == currentState && used(state) && *slots[i])
    loopSub_ = (*slots[i])->OnFinishedLoop.add([self] { if (auto* h = self.get()) h->onLoopEnded(); });
  if (state == State::OUTRO) {
    // The outro's end link has to move to the new copy as well, or OnOutroEnd would no longer
    // follow the outro being played.
    outroEndSub_.reset();
    if (outroSettings) outroEndSub_ = outroSettings->OnEndEvent.add([self] { if (auto* h = self.get()) h->OnOutroEnd.invoke(); });
  }
  if (!image.get()) image.reset(getComponent<Image>());
  // Shows a picture at once instead of waiting for update(). This also advances currentIndex by
  // one, whichever phase was replaced.
  if (auto* s = settingsOf(currentState)) show(s->GetSprite(currentIndex));
}

void SingleAnimationHandler::onDestroy() {
  loopSub_.reset();
  outroEndSub_.reset();
  copies_[1].reset();
}

// ---------------------------------------------------------------- world sprite handler

void SingleSpriteAnimationHandler::SwapToState(State state) {
  currentIndex = 0;
  currentState = state;
  auto* s = settingsOf(state);
  // A looping state swapped to itself (idle after idle) keeps its link: no unlink and relink every loop.
  if (s && s == loopSettings_ && loopSub_.active()) return;
  loopSub_.reset();
  loopSettings_ = s;
  if (s) {
    Handle<SingleSpriteAnimationHandler> self(this);
    // Here the end of a loop leads to idle from any phase, without asking isIdleUsed. The swap
    // comes before OnFinishedLoop, so a listener that calls ShowOutro is not overruled by the
    // return to idle.
    loopSub_ = s->OnFinishedLoop.add([self] {
      auto* h = self.get();
      if (!h) return;
      h->SwapToState(State::IDLE);
      h->OnFinishedLoop.invoke();
    });
  }
}

void SingleSpriteAnimationHandler::onStart() {
  if (!spriteRenderer.get()) spriteRenderer.reset(getComponent<SpriteRenderer>());
  // Must precede SwapToState, which subscribes to whatever the settings pointers hold at that
  // moment.
  makeCopies(*this, copies_);
  SwapToState(startState(*this));
  ready_ = true;
  if (auto* s = settingsOf(currentState); s && spriteRenderer.get())
    if (Sprite* f = s->GetSprite(currentIndex)) spriteRenderer->sprite = f;
}

void SingleSpriteAnimationHandler::update() {
  // Until onStart has made the copies, a step would change and fire the shared assets.
  if (!ready_) return;
  timer += time().unscaledDeltaTime;
  AnimationSettings* s = settingsOf(currentState);
  if (!s || s->fps <= 0) return;
  if (timer >= 1.0f / static_cast<float>(s->fps)) {
    Sprite* f = s->GetSprite(currentIndex);
    if (auto* r = spriteRenderer.get(); r && f) r->sprite = f;
    timer = 0;
  }
}

// ---------------------------------------------------------------- small helpers

void TriggerAnimatorState::onEnable() {
  // An animator assigned beforehand is kept. Otherwise the first component whose registered type
  // has a SetTrigger method is taken, so this code needs to know no concrete class.
  if (animator.get()) return;
  for (auto& c : entity().components()) {
    const TypeInfo* t = TypeRegistry::instance().typeOf(*c);
    if (t && TypeRegistry::instance().findMethod(*t, "SetTrigger")) { animator.reset(c.get()); break; }
  }
}

// The method is looked up by the component's run-time type on each call. An assigned animator that
// lacks SetTrigger ends in the same warning as a missing one.
void TriggerAnimatorState::PlayAnimation() {
  Component* a = animator.get();
  const TypeInfo* t = a ? TypeRegistry::instance().typeOf(*a) : nullptr;
  const MethodInfo* m = t ? TypeRegistry::instance().findMethod(*t, "SetTrigger") : nullptr;
  if (!m) {
    log::warn("TriggerAnimatorState on '{}': no animator with a SetTrigger operation", entityName());
    return;
  }
  m->invoke(*a, BoundArg{triggerName});
}

// Moves one entry per update with no timer, so its speed follows the update rate. A null entry
// keeps the old picture but still uses up its turn.
void ImageAnimator::update() {
  if (spriteSheet.empty()) return;
  // Covers a start value out of range and a sheet that was replaced by a shorter one.
  if (currentFrame < 0 || currentFrame >= static_cast<int>(spriteSheet.size())) currentFrame = 0;
  if (!icon.get()) icon.reset(getComponent<Image>());
  if (Image* img = icon.get(); img && spriteSheet[currentFrame]) {
    img->shape = ImageShape::Sprite;
    img->sprite = spriteSheet[currentFrame];
  }
  currentFrame = (currentFrame + 1) % static_cast<int>(spriteSheet.size());
}

// ---------------------------------------------------------------- registration

DL_ENUM(AnimationState, "INTRO", "IDLE", "OUTRO");

DL_REGISTER_ABSTRACT(AnimationSettings, Asset) {
  t.field("reverse", &AnimationSettings::reverse);
  t.field("fps", &AnimationSettings::fps);
  t.field("hasEndEvent", &AnimationSettings::hasEndEvent);
}
DL_REGISTER_TYPE(SingleAnimationSettings, AnimationSettings) {
  t.field("sprites", &SingleAnimationSettings::sprites);
}
DL_REGISTER_TYPE(SingleAnimationWithGlitchEffectSettings, AnimationSettings) {
  t.field("normalLoopSprites", &SingleAnimationWithGlitchEffectSettings::normalLoopSprites);
  t.field("glitchLoopSprites", &SingleAnimationWithGlitchEffectSettings::glitchLoopSprites);
  t.field("glitchChance", &SingleAnimationWithGlitchEffectSettings::glitchChance);
}

// Both handlers describe their AnimationPhases fields through this template, so a new phase field
// is added once. A stored currentState does not survive the start: both handlers overwrite it with
// startState().
template <class T> static void describePhases(TypeBuilder<T>& t) {
  t.field("isIntroUsed", &T::isIntroUsed);
  t.field("isIdleUsed", &T::isIdleUsed);
  t.field("isOutroUsed", &T::isOutroUsed);
  t.field("introSettings", &T::introSettings);
  t.field("idleSettings", &T::idleSettings);
  t.field("outroSettings", &T::outroSettings);
  t.field("currentState", &T::currentState);
}

DL_REGISTER_TYPE(SingleAnimationHandler, Component) {
  describePhases(t);
  t.field("idleOffset", &SingleAnimationHandler::idleOffset);
  t.field("OnOutroEnd", &SingleAnimationHandler::OnOutroEnd);
  t.field("image", &SingleAnimationHandler::image);
  t.method("ShowOutro", &SingleAnimationHandler::ShowOutro);
}
DL_REGISTER_TYPE(SingleSpriteAnimationHandler, Component) {
  describePhases(t);
  t.field("spriteRenderer", &SingleSpriteAnimationHandler::spriteRenderer);
  t.method("ShowOutro", &SingleSpriteAnimationHandler::ShowOutro);
}
DL_REGISTER_TYPE(AnimatorEventActivator, Component) {
  t.field("OnEventReceived", &AnimatorEventActivator::OnEventReceived);
  t.field("OnStringEventReceived", &AnimatorEventActivator::OnStringEventReceived);
  t.method("EventReceived", &AnimatorEventActivator::EventReceived);
  t.method("EventStringReceived", &AnimatorEventActivator::EventStringReceived);
}
DL_REGISTER_TYPE(TriggerAnimatorState, Component) {
  t.field("animator", &TriggerAnimatorState::animator);
  t.field("triggerName", &TriggerAnimatorState::triggerName);
  t.method("PlayAnimation", &TriggerAnimatorState::PlayAnimation);
}
DL_REGISTER_TYPE(ImageAnimator, Component) {
  t.field("icon", &ImageAnimator::icon);
  t.field("spriteSheet", &ImageAnimator::spriteSheet);
  t.field("currentFrame", &ImageAnimator::currentFrame);
}

}  // namespace dl
