/*
 * Enabling, starting or calling these components turns into tweens on an entity's transform, image
 * or fade group, with the start pose written before the tween begins. Tweens are stopped in two
 * ways: through an OwnedTweens list of observed tweens, or by asking the engine to kill by target
 * object. Completion callbacks capture a Handle to their component and look it up when they fire,
 * so a component that is gone by then is skipped. The screen cover is the one two-step motion: it
 * rests over the screen until FinishFade is called. The registrations at the end give fields and
 * methods the string names used outside C++.
 */
#include "game/HelperScripts/Presentation/UiTweens.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/Presentation/PresentationServices.h"

namespace dl {

// Stops what is still running and then forgets everything, so the list can be filled again
// afterwards, as BounceTween does on each enable.
void OwnedTweens::killAll() {
  for (auto& r : refs_) {
    if (!r.isActive()) continue;
    // Re-wrap as a handle to kill it (TweenRef only observes).
    TweenHandle h;
    // Assigns only the TweenRef part of the handle, which is enough for kill() to find the tween.
    static_cast<TweenRef&>(h) = r;
    h.kill();
  }
  refs_.clear();
}

// Finished tweens stay in refs_ until killAll() clears it, so a non-empty list proves nothing and
// each ref has to be asked.
bool OwnedTweens::anyActive() const {
  for (auto& r : refs_)
    if (r.isActive()) return true;
  return false;
}

namespace {
Vec3 uniform(float s) { return {s, s, s}; }

// The design-time eases of the slides and fades. The flash curves count their flashes in the overshoot
// argument, whose engine default (1.70158) rounds to two flashes and would end the tween back on its
// start value (a slide-in that never arrives); they get one flash, ending on the target.
TweenHandle& withEase(TweenHandle& h, Ease e) {
  // The parameter is a non-const reference and is returned for chaining. Callers therefore store
  // the new tween in a local h first, since a temporary could not be passed here.
  bool flash = e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash;
  return flash ? h.setEase(e, 1) : h.setEase(e);
}

// Easing curves by name in scene data ("OutCubic"), as the tween engine names them.
const bool kEaseNames = [] {
  // The list is filled only when empty, so names already there are not entered twice. The loop
  // runs from 0 up to and including InOutFlash, so an Ease value added after that one would get no
  // name until the bound is moved.
  auto& list = EnumNames<Ease>::list();
  if (list.empty())
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i)
      list.push_back({std::string(easeName(static_cast<Ease>(i))), i});
  return true;
}();
}  // namespace

// ---------------------------------------------------------------- SelectedTween

void SelectedTween::SelectUp() {
  // The target is an absolute scale, so repeated calls do not add up: with scaleUpSize 0.3 the
  // entity heads for 1.3 each time, whatever its scale is now.
  owned_.add(Engine::current().system<TweenEngine>().scale(tweenTransformOf(entity()), uniform(1 + scaleUpSize), scaleTime).setEase(Ease::OutSine).setId("Select Up"));
}
void SelectedTween::SelectDown() {
  // Goes back to scale 1 on all axes, not to a remembered scale, so the component suits entities
  // whose resting scale is 1.
  owned_.add(Engine::current().system<TweenEngine>().scale(tweenTransformOf(entity()), uniform(1), scaleTime).setEase(Ease::OutSine).setId("Select Down"));
}
void SelectedTween::onDestroy() {
  owned_.killAll();
  Engine::current().system<TweenEngine>().killByTarget(&tweenTransformRef(entity()));
}

// ---------------------------------------------------------------- SpriteMaskFadeInTween

void SpriteMaskFadeInTween::onStart() {
  // The scale set in the scene is the end value and has to be read before it is overwritten with
  // zero; the other way round the mask would grow from 0 to 0. OnDoneFadeIn fires from the
  // completion callback, once the full scale is reached.
  ITweenTransform& t = tweenTransformRef(entity());
  Vec3 taken = t.tweenLocalScale();
  t.setTweenLocalScale({0, 0, 0});
  Handle<SpriteMaskFadeInTween> self(this);
  owned_.add(Engine::current().system<TweenEngine>().scale(tweenTransformOf(entity()), taken, fadeInDuration).setEase(Ease::OutSine).onComplete([self] {
    if (auto* s = self.get()) s->OnDoneFadeIn.invoke();
  }));
}
void SpriteMaskFadeInTween::onDestroy() { Engine::current().system<TweenEngine>().killByTarget(&tweenTransformRef(entity())); }

// ---------------------------------------------------------------- BounceTween

void BounceTween::onEnable() {
  // The middle leg covers twice the distance and gets twice the time, so the speed stays even.
  // With the defaults 0.03 and 1 the scale goes to 1.03 in 1 s, to 0.97 in 2 s and back to 1 in 1
  // s. Ending on 1 lets the endless restart join without a jump.
  auto target = tweenTransformOf(entity());
  float t = timeToFullBounce, a = maxBounceAmount;
  auto seq = Engine::current().system<TweenEngine>().sequence();
  seq.append(Engine::current().system<TweenEngine>().scale(target, uniform(1 + a), t).setEase(Ease::Linear))
      .append(Engine::current().system<TweenEngine>().scale(target, uniform(1 - a), 2 * t).setEase(Ease::Linear))
      .append(Engine::current().system<TweenEngine>().scale(target, uniform(1), t).setEase(Ease::Linear))
      .setLoops(-1, LoopType::Restart)
      .setId("BounceTween")
      .setTarget(entity().lifetime());
  // Only the sequence is kept, since its three scale tweens are run by it.
  owned_.add(seq);
}
// Re-enabling starts a fresh loop, so the old one must not run beside it.
void BounceTween::onDisable() { owned_.killAll(); }
void BounceTween::onDestroy() { owned_.killAll(); }

// ---------------------------------------------------------------- CanvasActivation

void CanvasActivation::onEnable() {
  if (!canvasGroup.get()) canvasGroup.reset(getComponent<FadeGroup>());
}
void CanvasActivation::ActivateCanvas(bool on) {
  // Looked up again here because a call may come before the component was ever enabled. A group
  // assigned in the scene is left alone.
  if (!canvasGroup.get()) canvasGroup.reset(getComponent<FadeGroup>());
  FadeGroup* g = canvasGroup.get();
  if (!g) return;
  // The three settings change together and at once, without a tween: a group that only had its
  // alpha set to 0 would be invisible but could still take input.
  g->interactable = on;
  g->blocksHits = on;
  g->alpha = on ? 1.0f : 0.0f;
}

// ---------------------------------------------------------------- ColorTween

void ColorTween::onCreate() {
  if (!image.get()) image.reset(getComponent<Image>());
}
void ColorTween::to(Color c) {
  if (!image.get()) image.reset(getComponent<Image>());
  // The lifetime handed over is that of the image, not of this component, because the image may be
  // one assigned from another entity.
  if (Image* img = image.get()) Engine::current().system<TweenEngine>().color({*img, img->lifetime()}, c, time);
}
void ColorTween::SetColor1() { to(color1); }
void ColorTween::SetColor2() { to(color2); }
void ColorTween::onDestroy() {
  // The colour tweens are not collected in an OwnedTweens, so they are found through the image
  // they act on.
  if (Image* img = image.get()) Engine::current().system<TweenEngine>().killByTarget(img);
}

// ---------------------------------------------------------------- ErrorTween

void ErrorTween::ErrorShake() {
  // Calls during a shake are ignored. Otherwise the rotation read below would be one from
  // mid-swing, and the entity would come to rest tilted.
  if (isPunched) return;
  isPunched = true;
  ITweenTransform& tr = tweenTransformRef(entity());
  baseRotation_ = tr.tweenRotationZ();
  // A rotation punch: swings about the start angle, dying out, ending exactly on it. Vibrato 4 swings,
  // elasticity 1 (the backswings reach as far as the swings).
  const float amount = shakeAmount, base = baseRotation_;
  const int vibrato = 4;
  Handle<ErrorTween> self(this);
  ITweenTransform* trp = &tr;
  auto h = Engine::current().system<TweenEngine>()
               .to([] { return 0.0f; },
                   [trp, amount, base, vibrato, self](float t) {
                     if (!self.get()) return;
                     // Four full sine waves under a factor that falls from 1 to 0. With
                     // shakeAmount 10, t = 1/16 gives 10 * 1 * 15/16 = 9.4 degrees of swing one
                     // way and t = 3/16 gives 8.1 the other way; at t = 1 the factor is 0.
                     float swing = std::sin(t * kPi * 2 * vibrato) * (1 - t);
                     trp->setTweenRotationZ(base + amount * swing);
                   },
                   1, errorTime)
               .setEase(Ease::Linear)
               .setId("ErrorTween")
               .setTarget(entity().lifetime())
               .onComplete([self, trp, base] {
                 if (auto* s = self.get()) {
                   // Writes the start angle itself, so no rounding error is left over to build up
                   // across shakes. Clearing isPunched afterwards lets the next shake begin.
                   trp->setTweenRotationZ(base);
                   s->isPunched = false;
                 }
               });
  owned_.add(h);
}
void ErrorTween::onDestroy() { owned_.killAll(); }

// ---------------------------------------------------------------- fades and slides (unscaled time)

void FadeInAlphaTween::onEnable() {
  // The opacity the group has when enabled becomes the end of the fade, so it must hold its final
  // value at that moment. A group at 0.8 with startPosition 0 is set to 0 and then rises to 0.8.
  if (!group.get()) group.reset(getComponent<FadeGroup>());
  FadeGroup* g = group.get();
  if (!g) return;
  float current = g->alpha;
  g->alpha = startPosition;
  TweenHandle h = Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, current, time);
  withEase(h, ease).setUpdate(true).setId("FadeInTween");
}
void FadeInAlphaTween::onDestroy() {
  if (FadeGroup* g = group.get()) Engine::current().system<TweenEngine>().killByTarget(g);
}

void FadeInTween::onEnable() {
  ITweenTransform& t = tweenTransformRef(entity());
  Vec3 p = t.tweenLocalPosition();
  // Only x is replaced; y and z keep their scene values. The slide ends at local x 0, so the
  // resting place has to be there.
  t.setTweenLocalPosition({startPosition, p.y, p.z});
  TweenHandle h = Engine::current().system<TweenEngine>().localMoveX(tweenTransformOf(entity()), 0, time);
  owned_.add(withEase(h, ease).setUpdate(true).setId("FadeInTween"));
}
void FadeInTween::onDestroy() { owned_.killAll(); }

void FadeOutAlphaTween::onCreate() {
  if (!group.get()) group.reset(getComponent<FadeGroup>());
}
void FadeOutAlphaTween::FadeOutAlpha(bool isInteractable) {
  if (!group.get()) group.reset(getComponent<FadeGroup>());
  FadeGroup* g = group.get();
  if (!g) return;
  // Input is switched at the start of the fade, not at its end, so passing false stops clicks
  // while the group is still visible. blocksHits is not touched.
  g->interactable = isInteractable;
  TweenHandle h = Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, endPosition, time);
  withEase(h, ease).setUpdate(true).setId("FadeOutAlphaTween");
}
void FadeOutAlphaTween::onDestroy() {
  if (FadeGroup* g = group.get()) Engine::current().system<TweenEngine>().killByTarget(g);
}

// Slides from wherever the entity is now to endPosition in x and then fires OnComplete. The
// callback goes through a handle because the component may be destroyed before the slide ends.
void FadeOutTween::FadeOut() {
  Handle<FadeOutTween> self(this);
  TweenHandle h = Engine::current().system<TweenEngine>().localMoveX(tweenTransformOf(entity()), endPosition, time);
  withEase(h, ease).setUpdate(true).setId("FadeOutTween").onComplete([self] {
    if (auto* s = self.get()) s->OnComplete.invoke();
  });
}

// ---------------------------------------------------------------- FadeScreenTween (real time)

void FadeScreenTween::announce(const std::string& what) {
  // Listeners bound in scene data hear the event before those added from code.
  OnFadeEvent.invoke(what);
  fadeEvents.invoke(what);
}

// First half of the cover: it starts at y = -outOfScreenPosition, reaches 0 in half of
// totalFadeTime and announces kHalfway. Nothing here starts the second half, so the screen stays
// covered until FinishFade() is called, for instance by whoever heard kHalfway and has changed the
// scene.
void FadeScreenTween::onStart() {
  ITweenTransform& t = tweenTransformRef(entity());
  Vec3 p = t.tweenLocalPosition();
  t.setTweenLocalPosition({p.x, -outOfScreenPosition, p.z});
  Handle<FadeScreenTween> self(this);
  // Real time: a scene left from a paused round (time scale 0) must still be covered and changed.
  owned_.add(Engine::current().system<TweenEngine>().localMoveY(tweenTransformOf(entity()), 0, totalFadeTime / 2).setEase(Ease::Linear).setUpdate(true).setId("FadeScreenTween").onComplete([self] {
    if (auto* s = self.get()) s->announce(kHalfway);
  }));
}

void FadeScreenTween::FinishFade() {
  // Ends the incoming slide if it is still under way, so that two tweens never pull on the same y.
  // The cover then leaves on the side opposite to where it came from, and kDone follows.
  owned_.killAll();
  Handle<FadeScreenTween> self(this);
  owned_.add(Engine::current().system<TweenEngine>().localMoveY(tweenTransformOf(entity()), outOfScreenPosition, totalFadeTime / 2).setEase(Ease::Linear).setUpdate(true).setId("FadeScreenTween").onComplete([self] {
    if (auto* s = self.get()) s->announce(kDone);
  }));
}
void FadeScreenTween::onDestroy() { owned_.killAll(); }

// ---------------------------------------------------------------- SuccessTween

void SuccessTween::ShowSuccess() {
  ITweenTransform& t = tweenTransformRef(entity());
  Engine::current().system<TweenEngine>().killByTarget(&t);
  // Runs on unscaled time like the fades, so the punch also plays while the game is paused with
  // time scale 0.
  Engine::current().system<TweenEngine>().punchScale(tweenTransformOf(entity()), uniform(punchForce), punchTime, 10, 1).setUpdate(true);
}

// ---------------------------------------------------------------- registration

DL_REGISTER_TYPE(SelectedTween, Component) {
  t.field("scaleUpSize", &SelectedTween::scaleUpSize);
  t.field("scaleTime", &SelectedTween::scaleTime);
  t.method("SelectUp", &SelectedTween::SelectUp);
  t.method("SelectDown", &SelectedTween::SelectDown);
}
DL_REGISTER_TYPE(SpriteMaskFadeInTween, Component) {
  t.field("fadeInDuration", &SpriteMaskFadeInTween::fadeInDuration);
  t.field("OnDoneFadeIn", &SpriteMaskFadeInTween::OnDoneFadeIn);
}
DL_REGISTER_TYPE(BounceTween, Component) {
  t.field("maxBounceAmount", &BounceTween::maxBounceAmount);
  t.field("timeToFullBounce", &BounceTween::timeToFullBounce);
}
DL_REGISTER_TYPE(CanvasActivation, Component) {
  t.field("canvasGroup", &CanvasActivation::canvasGroup);
  t.method("ActivateCanvas", &CanvasActivation::ActivateCanvas);
}
DL_REGISTER_TYPE(ColorTween, Component) {
  t.field("color1", &ColorTween::color1);
  t.field("color2", &ColorTween::color2);
  t.field("time", &ColorTween::time);
  t.field("image", &ColorTween::image);
  t.method("SetColor1", &ColorTween::SetColor1);
  t.method("SetColor2", &ColorTween::SetColor2);
}
// isPunched is left out because it is running state, set and cleared by the shake itself.
DL_REGISTER_TYPE(ErrorTween, Component) {
  t.field("errorTime", &ErrorTween::errorTime);
  t.field("shakeAmount", &ErrorTween::shakeAmount);
  t.method("ErrorShake", &ErrorTween::ErrorShake);
}
DL_REGISTER_TYPE(FadeInAlphaTween, Component) {
  t.field("group", &FadeInAlphaTween::group);
  t.field("startPosition", &FadeInAlphaTween::startPosition);
  t.field("time", &FadeInAlphaTween::time);
  t.field("ease", &FadeInAlphaTween::ease);
}
DL_REGISTER_TYPE(FadeInTween, Component) {
  t.field("startPosition", &FadeInTween::startPosition);
  t.field("time", &FadeInTween::time);
  t.field("ease", &FadeInTween::ease);
}
DL_REGISTER_TYPE(FadeOutAlphaTween, Component) {
  t.field("group", &FadeOutAlphaTween::group);
  t.field("endPosition", &FadeOutAlphaTween::endPosition);
  t.field("time", &FadeOutAlphaTween::time);
  t.field("ease", &FadeOutAlphaTween::ease);
  t.method("FadeOutAlpha", &FadeOutAlphaTween::FadeOutAlpha);
}
DL_REGISTER_TYPE(FadeOutTween, Component) {
  t.field("endPosition", &FadeOutTween::endPosition);
  t.field("time", &FadeOutTween::time);
  t.field("ease", &FadeOutTween::ease);
  t.field("OnComplete", &FadeOutTween::OnComplete);
  t.method("FadeOut", &FadeOutTween::FadeOut);
}
// fadeEvents is not registered: it takes listeners from code, while OnFadeEvent is the one open to
// scene data.
DL_REGISTER_TYPE(FadeScreenTween, Component) {
  t.field("totalFadeTime", &FadeScreenTween::totalFadeTime);
  t.field("outOfScreenPosition", &FadeScreenTween::outOfScreenPosition);
  t.field("OnFadeEvent", &FadeScreenTween::OnFadeEvent);
  t.method("FinishFade", &FadeScreenTween::FinishFade);
}
DL_REGISTER_TYPE(SuccessTween, Component) {
  t.field("punchForce", &SuccessTween::punchForce);
  t.field("punchTime", &SuccessTween::punchTime);
  t.method("ShowSuccess", &SuccessTween::ShowSuccess);
}

}  // namespace dl
