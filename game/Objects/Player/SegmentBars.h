#pragma once
// Two small segmented bars. DotsBar is one bar of five dots (or its "full" picture); DotsBarController
// shows a level as a row of such bars, five levels each (a profile stat). BarController lights the
// first `val` of its child segments through their colour tweens (a count such as the combo).
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace dl {

class PlayerPrefIntVariable;
class FloatVariable;
class ColorTween;

class DotsBar : public Component {
 public:
  Handle<Entity> fullBarInstance;            // shown when the bar is full
  std::vector<Handle<Image>> progressBarInstance;  // the five dots

  static constexpr Color kLit{1, 0.23f, 0.36f, 1};
  static constexpr Color kUnlit{0.5f, 0.5f, 0.5f, 1};

  void SetFullBar();
  void SetProgressBarTo(int amount);
};

class DotsBarController : public Component {
 public:
  std::vector<Handle<DotsBar>> dotsBarInstances;
  PlayerPrefIntVariable* currentLevel = nullptr;
  int baseValue = 0;

  int fullValue() const;
  void Init(PlayerPrefIntVariable* level, int base);
  void UpdateValue();

 protected:
  void onStart() override { UpdateValue(); }
};

class BarController : public Component {
 public:
  std::vector<Handle<ColorTween>> colorTweens;  // one per child, collected when created
  FloatVariable* value = nullptr;               // when set, the bar follows it

  void SetBarsValue(float val);

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

}  // namespace dl
