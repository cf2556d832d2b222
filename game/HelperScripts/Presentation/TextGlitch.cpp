/*
 * Scrambles a text with random codes for a while and then writes the real one. The pop-up
 * controller chains this into a whole life: glitch and fade in, hold, glitch again while fading
 * and sliding out, then destroy its entity. The label controller keeps one replaceable routine per
 * label and restarts it when the text is set or its localized label changes. Both share the code
 * generator and the step count.
 */
#include "game/HelperScripts/Presentation/TextGlitch.h"

#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiFont.h"
#include "game/HelperScripts/Presentation/PresentationServices.h"
#include "game/Localization/LocalizedLabel.h"
#include "game/Objects/Enemies/Death/WorldLabel.h"

namespace dl {

namespace {
constexpr float kStep = 0.05f;
// One generator per class, seeded once from the clock.
Random& letterRandom() {
  // Built on first use. The two generators mix different constants into the seed, so they start
  // from different seeds even within the same second.
  static Random r(static_cast<uint64_t>(unixSeconds()) ^ 0x1e77e5ull);
  return r;
}
Random& effectRandom() {
  static Random r(static_cast<uint64_t>(unixSeconds()) ^ 0xeff3c7ull);
  return r;
}
// Both alphabets are plain ASCII, so n bytes are also n characters. A length of 0 gives an empty
// string.
std::string code(Random& rng, const char* alphabet, int n) {
  std::string s;
  const int len = static_cast<int>(std::strlen(alphabet));
  for (int i = 0; i < n; ++i) s += alphabet[rng.range(0, len)];
  return s;
}
// Counts characters rather than bytes, so an accented letter is covered by one random character,
// not two.
int textLength(const std::string& t) { return static_cast<int>(utf8Length(t)); }
}  // namespace

// A glitch of 0.4 s gives 8 codes and 0.12 s rounds up to 3; zero or less still gives 1. The small
// margin keeps float rounding from adding a step at exact multiples.
int glitchSteps(float glitchTime) {
  // elapsed grows by 0.05 per code; codes continue while it is below glitchTime.
  int steps = 1;
  while (steps * static_cast<double>(kStep) < glitchTime - 1e-6) ++steps;
  return steps;
}

// ---------------------------------------------------------------- pop-up

std::string RandomizeLetterTextController::GenerateCode(int n) { return code(letterRandom(), kAlphabet, n); }

void RandomizeLetterTextController::onCreate() { findText(); }

// An interface label wins; the world label is looked up only when there is none. The later calls
// repeat this for handles that are still empty.
void RandomizeLetterTextController::findText() {
  if (!textMesh.get()) textMesh.reset(entity().getComponentInChildren<Label>(true));
  if (!textMesh.get() && !worldText.get()) worldText.reset(entity().getComponentInChildren<WorldLabel>(true));
}

void RandomizeLetterTextController::setText(const std::string& t) {
  if (auto* l = textMesh.get()) l->text = t;
  else if (auto* w = worldText.get()) w->text = t;
}

// Hands back the label's own lifetime through `life`, so the fade is tied to the label it changes.
// With no label, `life` is left as it was.
ITweenAlpha* RandomizeLetterTextController::fadeTarget(std::weak_ptr<void>& life) {
  if (auto* l = textMesh.get()) {
    life = l->lifetime();
    return l;
  }
  if (auto* w = worldText.get()) {
    life = w->lifetime();
    return w;
  }
  return nullptr;
}

// The text is taken by value because the routine still needs it after the caller's string may be
// gone.
Routine RandomizeLetterTextController::RandomizeText(std::string text, float glitchTime) {
  findText();
  if (!textMesh.get() && !worldText.get()) co_return;
  const int n = textLength(text);
  const int steps = glitchSteps(glitchTime);
  for (int i = 0; i < steps; ++i) {
    setText(GenerateCode(n));
    co_await WaitRealSeconds{kStep};
  }
  setText(text);
}

void RandomizeLetterTextController::ShowText(const std::string& text, Color color, float time, float showTime) {
  findText();
  // Only the tint changes here; alpha stays because showSequence animates it.
  if (auto* l = textMesh.get()) l->color = Color{color.r, color.g, color.b, l->color.a};
  else if (auto* w = worldText.get()) w->tint = Color{color.r, color.g, color.b, w->tint.a};
  startRoutine(showSequence(text, time, showTime));
}

Routine RandomizeLetterTextController::showSequence(std::string text, float time, float showTime) {
  std::weak_ptr<void> life;
  if (ITweenAlpha* a = fadeTarget(life))
    Engine::current().system<TweenEngine>().fade({*a, life}, 1, time).setEase(Ease::InSine).setUpdate(true);
  co_await RandomizeText(text, time);
  // showTime counts from the start and includes the first glitch, so it should not be below time.
  // With time 0.4 and showTime 2 the text holds for 1.6 s and starts leaving at about 2 s.
  co_await WaitRealSeconds{showTime - time};
  // Started without waiting, so the second glitch runs alongside the fade and the slide.
  startRoutine(RandomizeText(text, time));
  Handle<Entity> self(&entity());
  if (ITweenAlpha* a = fadeTarget(life)) {
    // The callback holds a handle, since the entity may already have been destroyed by something
    // else when the fade ends.
    Engine::current().system<TweenEngine>().fade({*a, life}, 0, time).setEase(Ease::InSine).setUpdate(true).onComplete([self] {
      if (auto* e = self.get()) e->destroy();
    });
  } else {
    entity().destroy();
  }
  Engine::current().system<TweenEngine>().moveX(tweenTransformOf(entity()), entity().position().x + fadeOutSlideAmount, time).setUpdate(true);
}

// ---------------------------------------------------------------- interface label

std::string RandomizeTextEffectController::GenerateCode(int n) { return code(effectRandom(), kAlphabet, n); }

void RandomizeTextEffectController::onCreate() {
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
  if (!localizedTextMesh.get()) localizedTextMesh.reset(getComponent<LocalizedLabel>());
  if (auto* loc = localizedTextMesh.get()) {
    Handle<RandomizeTextEffectController> self(this);
    // The handler reads the new text back from the label, so it must already be written there when
    // the event fires.
    localizedSub_ = loc->onTextChanged.add([self] {
      auto* s = self.get();
      if (!s) return;
      Label* l = s->textMesh.get();
      s->SetText(l ? l->text : std::string(), 0.4f);
    });
  }
}

void RandomizeTextEffectController::onDestroy() {
  stopRoutine(randomizeTextRoutine);
  localizedSub_.reset();
}

void RandomizeTextEffectController::SetText(const std::string& text, float glitchTime) {
  // Two glitches running at once would overwrite each other's codes, and the older one could leave
  // its text behind.
  if (randomizeTextRoutine.isRunning()) stopRoutine(randomizeTextRoutine);
  if (!isActiveAndEnabled()) {
    // Routines need an active owner: an inactive label just takes the text.
    if (auto* l = textMesh.get()) l->text = text.empty() ? " " : text;
    return;
  }
  randomizeTextRoutine = startRoutine(RandomizeText(text, glitchTime));
}

Routine RandomizeTextEffectController::RandomizeText(std::string text, float glitchTime) {
  // An empty text becomes one space, so the glitch still has one character to scramble.
  if (text.empty()) text = " ";
  co_await NextFrame{};
  if (!textMesh.get()) co_return;
  const int n = textLength(text);
  const int steps = glitchSteps(glitchTime);
  for (int i = 0; i < steps; ++i) {
    // The handle is looked up again after every wait, as the label can disappear in between.
    if (auto* l = textMesh.get()) l->text = GenerateCode(n);
    co_await WaitRealSeconds{kStep};
  }
  if (auto* l = textMesh.get()) l->text = text;
}

DL_REGISTER_TYPE(RandomizeLetterTextController, Component) {
  t.field("textMesh", &RandomizeLetterTextController::textMesh);
  t.field("worldText", &RandomizeLetterTextController::worldText);
  t.field("fadeOutSlideAmount", &RandomizeLetterTextController::fadeOutSlideAmount);
}

DL_REGISTER_TYPE(RandomizeTextEffectController, Component) {
  t.field("textMesh", &RandomizeTextEffectController::textMesh);
  t.field("localizedTextMesh", &RandomizeTextEffectController::localizedTextMesh);
  // Bound callers get the one-argument form with its fixed 0.4 s glitch.
  t.method("SetText", &RandomizeTextEffectController::SetTextBound);
}

}  // namespace dl
