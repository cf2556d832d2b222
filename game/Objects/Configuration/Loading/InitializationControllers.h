#pragma once
// The two loading chains: the start-up chain runs asynchronous loaders strictly one after another,
// the result screens' chain runs synchronous loaders within one frame. Both move an optional progress
// bar and invoke OnDoneLoading once when the last loader is done.
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

// Moves a progress control (a slider with a minimum, a maximum and a value) without knowing its type.
class ProgressBar {
 public:
  explicit ProgressBar(Component* control) : control_(control) {}
  explicit operator bool() const { return control_ != nullptr; }
  void setRange(float min, float max);
  // Stops the bar's running tween and tweens its value to v over 0.1 s, easing out (sine).
  void tweenTo(float v);
  float value() const;
  float maxValue() const;
 private:
  Component* control_;
};

class AsyncInitializationController : public Component {
 public:
  std::vector<Handle<AsyncLoader>> loaders;
  BoundEvent<> OnDoneLoading;
  Handle<Component> progressSlider;

  // Design-time tool: appends every asynchronous loader of the open scenes not yet listed.
  void LoadLoaders();
  bool isDone() const { return done_; }

 protected:
  void onStart() override;

 private:
  Routine chain();
  bool done_ = false;
};

class InitializationController : public Component {
 public:
  std::vector<Handle<Loader>> loaders;
  BoundEvent<> OnDoneLoading;
  Handle<Component> progressSlider;

  void LoadLoaders();

 protected:
  void onStart() override;
};

}  // namespace dl
