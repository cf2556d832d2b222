#pragma once
// Showing and hiding the in-round interface through one channel: UIShowHandler calls OnToggleUI with a
// boxed bool, and each UIController heard through an EventObjectListener fades its group in or out.
#include <any>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/FadeGroup.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"

namespace dl {

class UIController : public Component {
 public:
  Handle<FadeGroup> group;
  float fadeDuration = 1;

  // true fades the group in, false out; a hidden group takes no presses. Other payloads are ignored.
  void ToggleUI(const std::any& obj);
};

class UIShowHandler : public Component {
 public:
  EventObjectScriptable* OnToggleUI = nullptr;

  void ShowUI();
  void HideUI();
};

}  // namespace dl
