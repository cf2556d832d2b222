#pragma once
// Two ready lights (master and client) coloured from two shared flags. The lights are UI image
// components; until the UI layer offers an image type, the colour reaches them through `applyColor`
// (set by the UI layer), and the last colour of each light is kept here.
#include <any>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/HelperScripts/Values/BoolVariable.h"

namespace dl {

class ReadyStateController : public Component {
 public:
  Handle<Component> playerMasterReady;
  Handle<Component> playerClientReady;
  BoolVariable* isMasterReady = nullptr;
  BoolVariable* isClientReady = nullptr;
  Color notReadyColor = Color::rgb(0xff0000);
  Color readyColor = Color::rgb(0x00ff00);

  // An IsMasterStruct payload sets the master or the client flag; other payloads are ignored.
  void UpdateState(const std::any& obj);
  void SetStateLights();

  Color masterColor() const { return masterColor_; }
  Color clientColor() const { return clientColor_; }

  // Colours one image element; nothing but the record here while unset.
  static std::function<void(Component& image, Color c)> applyColor;

 protected:
  void onCreate() override { SetStateLights(); }

 private:
  Color masterColor_;
  Color clientColor_;
};

}  // namespace dl
