#pragma once
// Listener components: hear a channel while enabled (they join it when enabled and leave when
// disabled, which the engine also does before destroying them) and run their bound list.
#include <any>

#include "engine/core/Component.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

class EventListener : public Component {
 public:
  EventScriptable* eventScriptable = nullptr;
  BoundEvent<> action;

  void Raise() { action.invoke(); }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  EventScriptable* joined_ = nullptr;  // the channel joined at enable, left at disable
};

class EventObjectListener : public Component {
 public:
  EventObjectScriptable* eventScriptable = nullptr;
  ObjectEvent action;

  void Raise(const std::any& obj) { action.invoke(obj); }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  EventObjectScriptable* joined_ = nullptr;
};

}  // namespace dl
