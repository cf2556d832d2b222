#pragma once
// Small components binding shared values to labels, sliders and buttons, the settings switch, the back
// key relay and the frame-rate display.
#include <any>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace dl {

class FloatVariable;
class IntVariable;
class StringVariable;
class BoolVariable;
class PlayerPrefIntVariable;

// prefix + value + suffix on the label of the same entity, every frame while valueVar is set.
class ValueLabelBase : public Component {
 public:
  std::string prefix;
  std::string suffix;
  Handle<Label> textMesh;  // found when enabled

 protected:
  void onEnable() override;
  void update() override;
  virtual bool valueText(std::string& out) = 0;
};

class UpdateUI : public ValueLabelBase {
 public:
  FloatVariable* valueVar = nullptr;
  static std::string formatFloat(float v);  // the general numeric format: 2.5, 3, -0.125
 protected:
  bool valueText(std::string& out) override;
};

class UpdateUIFloatToInt : public ValueLabelBase {
 public:
  FloatVariable* valueVar = nullptr;
 protected:
  bool valueText(std::string& out) override;
};

// A shared whole number (a count) in decimal.
class UpdateUIInt : public ValueLabelBase {
 public:
  IntVariable* valueVar = nullptr;
 protected:
  bool valueText(std::string& out) override;
};

class UpdateUIIntPlayerPref : public ValueLabelBase {
 public:
  PlayerPrefIntVariable* valueVar = nullptr;
 protected:
  bool valueText(std::string& out) override;
};

class UpdateUIString : public ValueLabelBase {
 public:
  StringVariable* valueVar = nullptr;
 protected:
  bool valueText(std::string& out) override;
};

class IntVarSliderHandler : public Component {
 public:
  IntVariable* intVar = nullptr;
  Handle<Slider> slider;
 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }
 private:
  Subscription sub_;
};

class MoveSlider : public Component {
 public:
  Handle<Slider> slider;
  FloatVariable* amount = nullptr;
 protected:
  void update() override;
};

// A bar filled by sliding its fill picture out of its parent from the left.
class SliderMover : public Component {
 public:
  Handle<Image> fillBar;
  Handle<RectTransform> fillBarRectTransform;
  float value = 0.5f;
  float minValue = 0;
  float maxValue = 1;

  float Value() const { return value; }
  void SetValue(float v);
  void SetScaledValue(float v, float min, float max);
  float GetScaledValue() const;  // 0 for an empty range (minValue = maxValue is not used)

 protected:
  void onCreate() override;

 private:
  void place();
  float fillWidth_ = -1;
};

// Boxed-bool toggles for object channels.
class ButtonEventActivator : public Component {
 public:
  Handle<Button> button;
  void ToggleButton(std::any obj);
 protected:
  void onCreate() override;
};

class CanvasGroupEventActivator : public Component {
 public:
  Handle<FadeGroup> canvasGroup;
  float minFade = 0.5f;
  bool onAtStart = false;
  void ToggleButton(std::any obj);
  void set(bool on);
 protected:
  void onCreate() override;
};

class SetInteractableIfTrue : public Component {
 public:
  BoolVariable* check = nullptr;
  bool isActiveOnFalse = false;
  Handle<Button> button;
 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }
 private:
  Subscription sub_;
};

class BackButtonController : public Component {
 public:
  BoundEvent<> OnBackButtonPressedEvent;
  void OnBackButtonPressed() { OnBackButtonPressedEvent.invoke(); }
 protected:
  void update() override;
};

enum class eStyle { Sprites = 0, Colors = 1, Text = 2 };

// A settings switch over a persisted int (1 = on).
class BoolButtonColorChanger : public Component {
 public:
  eStyle style = eStyle::Colors;
  PlayerPrefIntVariable* isTrue = nullptr;
  Color trueColor{0.18f, 0.85f, 0.42f, 1};
  Color falseColor{0.92f, 0.22f, 0.27f, 1};
  Sprite* trueSprite = nullptr;
  Sprite* falseSprite = nullptr;
  Handle<Entity> textOnMesh;
  Handle<Entity> textOffMesh;
  Handle<Image> imageRenderer;  // default: the Image on the same entity
  BoundEvent<> OnTrue;
  BoundEvent<> OnFalse;

  void OnClick();
  void refresh();
  bool isOn() const;

 protected:
  void onEnable() override { refresh(); }
  void onDisable() override { refresh(); }
};

class Mobile60FPS : public Component {
 protected:
  void onCreate() override;
};

// The frame-rate readout, drawn in the overlay at (5, 100), 300 x 200 pixels; kept across scene loads.
class FPS : public Component {
 public:
  std::string label;
  int avgFrameRate = 0;
 protected:
  void onCreate() override;
  void update() override;
};

// Gives a label the colour of a material (here: the colour itself).
class RichTextColorSetter : public Component {
 public:
  Handle<Label> textToChange;
  Color mat{1, 1, 1, 1};
 protected:
  void onEnable() override;
};

}  // namespace dl
