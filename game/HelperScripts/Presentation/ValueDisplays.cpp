/*
 * Carries shared values to labels, sliders, bars and buttons in two ways. The labels and
 * MoveSlider read their variable every frame, while IntVarSliderHandler and SetInteractableIfTrue
 * subscribe to its change callbacks and hold the Subscription until destroyed. The two
 * ToggleButton receivers are pushed a boxed bool instead. The settings switch also goes the other
 * way: a click writes the stored int, reports it and then redraws from it. Parts not assigned in
 * the scene are looked up on the component's own entity where a default exists.
 */
#include "game/HelperScripts/Presentation/ValueDisplays.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/ui/OverlayText.h"
#include "game/HelperScripts/Presentation/PresentationServices.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/StringVariable.h"

namespace dl {

namespace {
// The pointer form of any_cast gives null for an empty or differently typed box instead of
// throwing. The match is exact, so a boxed int 1 is refused. On false, out stays unwritten, and
// callers must not read it.
bool boxedBool(const std::any& obj, bool& out) {
  if (auto* b = std::any_cast<bool>(&obj)) { out = *b; return true; }
  return false;
}
}  // namespace

// ---------------------------------------------------------------- value labels

void ValueLabelBase::onEnable() {
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
}
// The text is rebuilt from its three parts each frame, so edits made to the label elsewhere last
// only until the next update. When valueText() returns false the label keeps what it had.
void ValueLabelBase::update() {
  Label* l = textMesh.get();
  std::string v;
  if (l && valueText(v)) l->text = prefix + v + suffix;
}

// Gives the shortest decimal that reads back as the same float, so 0.1f shows as 0.1, where
// std::to_string would show 0.100000.
std::string UpdateUI::formatFloat(float v) { return fmt::format("{}", v); }
bool UpdateUI::valueText(std::string& out) {
  if (!valueVar) return false;
  out = formatFloat(valueVar->value);
  return true;
}
bool UpdateUIFloatToInt::valueText(std::string& out) {
  if (!valueVar) return false;
  // Cuts towards zero and does not round: 2.9 shows 2 and -2.9 shows -2. Going through an integer
  // also turns -0.5 into 0 rather than -0. Infinity and NaN show as 0, because converting them to
  // an integer is undefined.
  float t = std::trunc(valueVar->value);
  out = std::to_string(std::isfinite(t) ? static_cast<long long>(t) : 0);
  return true;
}
bool UpdateUIInt::valueText(std::string& out) {
  if (!valueVar) return false;
  out = std::to_string(valueVar->value);
  return true;
}
bool UpdateUIIntPlayerPref::valueText(std::string& out) {
  if (!valueVar) return false;
  out = std::to_string(valueVar->LatestValue());
  return true;
}
bool UpdateUIString::valueText(std::string& out) {
  if (!valueVar) return false;
  out = valueVar->value;
  return true;
}

// ---------------------------------------------------------------- sliders and bars

void IntVarSliderHandler::onCreate() {
  if (!slider.get()) slider.reset(getComponent<Slider>());
  Slider* s = slider.get();
  if (!s || !intVar) {
    // The slider is tested first, so when both are missing only the slider is named. After this
    // return there is no subscription, and setting intVar later has no effect.
    log::warn("IntVarSliderHandler on '{}': missing {}", entityName(), s ? "intVar" : "slider");
    return;
  }
  // The callback only reports changes, so the starting value has to be copied by hand.
  s->SetValue(static_cast<float>(intVar->value));
  Handle<IntVarSliderHandler> self(this);
  sub_ = intVar->OnValueChangedCallbacks.add([self] {
    auto* h = self.get();
    // Reads intVar when the change happens, so the pointer must stay set while sub_ is alive.
    // Pointing it at another variable does not move the subscription.
    if (h && h->slider.get()) h->slider.get()->SetValue(static_cast<float>(h->intVar->value));
  });
}

void MoveSlider::update() {
  if (auto* s = slider.get(); s && amount) s->SetValue(amount->value);
}

void SliderMover::onCreate() {
  if (!fillBarRectTransform.get() && fillBar.get()) fillBarRectTransform.reset(fillBar.get()->getComponent<RectTransform>());
  place();
}
float SliderMover::GetScaledValue() const {
  // An empty range would divide by zero; it counts as an empty bar. Otherwise the result is not
  // clamped: 15 in the range 0 to 10 gives 1.5.
  if (maxValue == minValue) return 0;
  return (value - minValue) / (maxValue - minValue);
}
void SliderMover::SetValue(float v) {
  // Writing the public value field directly leaves the bar where it is; only the setters call
  // place().
  value = v;
  place();
}
// Despite the name, v is a raw value in the units of min and max, not a fraction. The new range is
// stored and also holds for later SetValue() calls.
void SliderMover::SetScaledValue(float v, float min, float max) {
  value = v;
  minValue = min;
  maxValue = max;
  place();
}
void SliderMover::place() {
  RectTransform* rt = fillBarRectTransform.get();
  if (!rt) return;
  // A negative width means not measured yet. It is taken once and kept, as the layout below then
  // writes this same width back.
  if (fillWidth_ < 0) fillWidth_ = rt->size().x;
  float w = fillWidth_;
  // The fill keeps its width and is pushed left by the part that should not show. With width 200
  // and a scaled value of 0.25 the inset is -150, so the picture spans -150 to 50 and a quarter
  // lies inside the parent.
  float inset = -(w * (1 - GetScaledValue()));
  // Inset and size from the parent's left edge.
  rt->anchorMin.x = 0;
  // With both x anchors on the left edge, sizeDelta.x is the width itself and not a difference
  // from the parent's width.
  rt->anchorMax.x = 0;
  rt->sizeDelta.x = w;
  // anchoredPosition places the pivot, not the left edge, so the pivot's share of the width is
  // added: -150 + 200 * 0.5 = -50 in the example above.
  rt->anchoredPosition.x = inset + w * rt->pivot.x;
}

// ---------------------------------------------------------------- buttons and groups

void ButtonEventActivator::onCreate() {
  if (!button.get()) button.reset(getComponent<Button>());
}
void ButtonEventActivator::ToggleButton(std::any obj) {
  bool on;
  // A payload that is not a bool leaves the button as it is.
  if (!boxedBool(obj, on)) return;
  if (auto* b = button.get()) b->interactable = on;
}

void CanvasGroupEventActivator::onCreate() {
  if (!canvasGroup.get()) canvasGroup.reset(getComponent<FadeGroup>());
  set(onAtStart);
}
void CanvasGroupEventActivator::set(bool on) {
  FadeGroup* g = canvasGroup.get();
  if (!g) return;
  // The off state is dimmed to minFade, not hidden, and only interactable is switched; blocksHits
  // keeps its setting.
  g->alpha = on ? 1.0f : minFade;
  g->interactable = on;
}
void CanvasGroupEventActivator::ToggleButton(std::any obj) {
  bool on;
  if (boxedBool(obj, on)) set(on);
}

void SetInteractableIfTrue::onCreate() {
  if (!check) {
    log::error("Please set valid BoolVariable");
    return;
  }
  if (!button.get()) button.reset(getComponent<Button>());
  // A missing button is logged but does not stop the subscription. The callback fetches the button
  // anew each time, so one assigned later is still served.
  if (!button.get()) log::error("Please add button componant to object");
  Handle<SetInteractableIfTrue> self(this);
  sub_ = check->OnValueChangedCallbacks.add([self](bool v) {
    auto* s = self.get();
    if (!s) return;
    // isActiveOnFalse is read at each change: with it set, a change to false enables the button
    // and a change to true disables it.
    if (auto* b = s->button.get()) b->interactable = s->isActiveOnFalse ? !v : v;
  });
}

void BackButtonController::update() {
  InputModule* in = InputModule::active();
  // Raises the same event as the bindable OnBackButtonPressed(), so listeners cannot tell the key
  // from an on-screen button wired to that method.
  if (in && in->backPressed()) OnBackButtonPressedEvent.invoke();
}

// ---------------------------------------------------------------- settings switch

bool BoolButtonColorChanger::isOn() const { return isTrue && isTrue->value == 1; }

void BoolButtonColorChanger::OnClick() {
  if (!isTrue) {
    log::warn("BoolButtonColorChanger on '{}': no isTrue value", entityName());
    return;
  }
  // Anything other than 1 counts as off, matching isOn(), so 0 and 5 both turn into 1, and 1 turns
  // into 0.
  int next = isTrue->LatestValue() == 1 ? 0 : 1;
  isTrue->SetValue(next);
  sendDesignEvent("SETTINGS:" + isTrue->ID, static_cast<float>(next));
  // Has to follow SetValue(), because refresh() takes the state from the stored value and not from
  // next.
  refresh();
}

void BoolButtonColorChanger::refresh() {
  if (!isTrue) return;
  const bool on = isOn();
  if (!imageRenderer.get()) imageRenderer.reset(getComponent<Image>());
  Image* img = imageRenderer.get();
  switch (style) {
    case eStyle::Sprites:
      if (img) {
        // The shape is set along with the sprite, since the image may have been configured to draw
        // another shape.
        img->shape = ImageShape::Sprite;
        img->sprite = on ? trueSprite : falseSprite;
      }
      break;
    case eStyle::Colors:
      if (img) img->color = on ? trueColor : falseColor;
      break;
    case eStyle::Text:
      if (auto* e = textOnMesh.get()) e->setActive(on);
      if (auto* e = textOffMesh.get()) e->setActive(!on);
      break;
  }
  // Fires on each refresh, not only when the state flips. Enabling and disabling the component
  // refresh it too, so listeners must cope with hearing the same state repeatedly.
  if (on) OnTrue.invoke();
  else OnFalse.invoke();
}

// ---------------------------------------------------------------- frame rate

void Mobile60FPS::onCreate() { setTargetFrameRate(60); }

void FPS::onCreate() {
  // Only a root entity is registered to be kept; a readout placed under a parent is left to that
  // parent's fate.
  if (!entity().parent()) engine().keepAcrossLoads(entity());
}
void FPS::update() {
  // Unscaled time keeps the figure right when the game is slowed or paused. It is the rate of the
  // last frame alone, despite the field's name, and is rounded down: 0.0167 s gives 59.88, shown
  // as 59. A zero step shows 0 instead of dividing by it.
  float dt = time().unscaledDeltaTime;
  avgFrameRate = dt > 0 ? static_cast<int>(std::floor(1.0f / dt)) : 0;
  label = "FPS " + std::to_string(avgFrameRate);
  OverlayText::draw(label, {5, 100}, {300, 200});
}

void RichTextColorSetter::onEnable() {
  if (!textToChange.get()) textToChange.reset(getComponent<Label>());
  // Applied only on enabling, so a later change to mat shows after the next enable.
  if (auto* l = textToChange.get()) l->color = mat;
}

// ---------------------------------------------------------------- registration

DL_ENUM(eStyle, "Sprites", "Colors", "Text");

// The shared label fields are registered once on the abstract base. Each label type below adds
// only its own valueVar, whose variable type differs from class to class.
DL_REGISTER_ABSTRACT(ValueLabelBase, Component) {
  t.field("prefix", &ValueLabelBase::prefix);
  t.field("suffix", &ValueLabelBase::suffix);
  t.field("textMesh", &ValueLabelBase::textMesh);
}
DL_REGISTER_TYPE(UpdateUI, ValueLabelBase) { t.field("valueVar", &UpdateUI::valueVar); }
DL_REGISTER_TYPE(UpdateUIFloatToInt, ValueLabelBase) { t.field("valueVar", &UpdateUIFloatToInt::valueVar); }
DL_REGISTER_TYPE(UpdateUIInt, ValueLabelBase) { t.field("valueVar", &UpdateUIInt::valueVar); }
DL_REGISTER_TYPE(UpdateUIIntPlayerPref, ValueLabelBase) { t.field("valueVar", &UpdateUIIntPlayerPref::valueVar); }
DL_REGISTER_TYPE(UpdateUIString, ValueLabelBase) { t.field("valueVar", &UpdateUIString::valueVar); }
DL_REGISTER_TYPE(IntVarSliderHandler, Component) {
  t.field("intVar", &IntVarSliderHandler::intVar);
  t.field("slider", &IntVarSliderHandler::slider);
}
DL_REGISTER_TYPE(MoveSlider, Component) {
  t.field("slider", &MoveSlider::slider);
  t.field("amount", &MoveSlider::amount);
}
// SetScaledValue() is not registered, so bindings by name can set the value but not the range
// along with it.
DL_REGISTER_TYPE(SliderMover, Component) {
  t.field("fillBar", &SliderMover::fillBar);
  t.field("fillBarRectTransform", &SliderMover::fillBarRectTransform);
  t.field("value", &SliderMover::value);
  t.field("minValue", &SliderMover::minValue);
  t.field("maxValue", &SliderMover::maxValue);
  t.method("SetValue", &SliderMover::SetValue);
}
DL_REGISTER_TYPE(ButtonEventActivator, Component) {
  t.field("button", &ButtonEventActivator::button);
  t.method("ToggleButton", &ButtonEventActivator::ToggleButton);
}
DL_REGISTER_TYPE(CanvasGroupEventActivator, Component) {
  t.field("canvasGroup", &CanvasGroupEventActivator::canvasGroup);
  t.field("minFade", &CanvasGroupEventActivator::minFade);
  t.field("onAtStart", &CanvasGroupEventActivator::onAtStart);
  t.method("ToggleButton", &CanvasGroupEventActivator::ToggleButton);
}
DL_REGISTER_TYPE(SetInteractableIfTrue, Component) {
  t.field("check", &SetInteractableIfTrue::check);
  t.field("isActiveOnFalse", &SetInteractableIfTrue::isActiveOnFalse);
  t.field("button", &SetInteractableIfTrue::button);
}
DL_REGISTER_TYPE(BackButtonController, Component) {
  t.field("OnBackButtonPressedEvent", &BackButtonController::OnBackButtonPressedEvent);
  t.method("OnBackButtonPressed", &BackButtonController::OnBackButtonPressed);
}
DL_REGISTER_TYPE(BoolButtonColorChanger, Component) {
  t.field("style", &BoolButtonColorChanger::style);
  t.field("isTrue", &BoolButtonColorChanger::isTrue);
  t.field("trueColor", &BoolButtonColorChanger::trueColor);
  t.field("falseColor", &BoolButtonColorChanger::falseColor);
  t.field("trueSprite", &BoolButtonColorChanger::trueSprite);
  t.field("falseSprite", &BoolButtonColorChanger::falseSprite);
  t.field("textOnMesh", &BoolButtonColorChanger::textOnMesh);
  t.field("textOffMesh", &BoolButtonColorChanger::textOffMesh);
  t.field("imageRenderer", &BoolButtonColorChanger::imageRenderer);
  t.field("OnTrue", &BoolButtonColorChanger::OnTrue);
  t.field("OnFalse", &BoolButtonColorChanger::OnFalse);
  t.method("OnClick", &BoolButtonColorChanger::OnClick);
}
DL_REGISTER_TYPE(Mobile60FPS, Component) {}
DL_REGISTER_TYPE(FPS, Component) {}
DL_REGISTER_TYPE(RichTextColorSetter, Component) {
  t.field("textToChange", &RichTextColorSetter::textToChange);
  t.field("mat", &RichTextColorSetter::mat);
}

}  // namespace dl
