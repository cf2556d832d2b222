#pragma once
// Base of the configuration readers of the start-up chain: loaders that copy a configuration document
// into data assets. Two patterns:
//   apply-and-follow: wait for the configuration, apply, and apply again at every later arrival
//                     (each remote fetch and each offline interpretation);
//   apply-once:       wait, apply once when the selected source has its settings, else at the next arrival.
// The subscription goes with the reader, whichever order the reader and the handler are destroyed in.
#include <functional>

#include "engine/core/Callbacks.h"
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class GameConfigHandler;
class IConfigHandler;

class ConfigReader : public AsyncLoader {
 public:
  bool isFollowing() const { return follow_.active(); }

 protected:
  GameConfigHandler* handler() const;
  IConfigHandler* selected() const;
  // Polls the facade every `pollSeconds` (every frame for 0) until it has the latest configuration.
  Routine waitForConfig(float pollSeconds);
  Routine applyAndFollow(float pollSeconds, bool onlyWhenSelectedHasReceived);
  Routine applyOnce(float pollSeconds);
  void follow();
  virtual void apply() = 0;
  void onDestroy() override;

 private:
  Subscription follow_;
};

}  // namespace dl
