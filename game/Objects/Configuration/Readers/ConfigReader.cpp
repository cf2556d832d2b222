/*
 * Holds the waiting and subscribing that the concrete readers share. A load routine polls until
 * the handler reports the latest configuration, calls the subclass's apply() if its conditions are
 * met, and may subscribe to later arrivals through the single follow_ member.
 */
#include "game/Objects/Configuration/Readers/ConfigReader.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"

namespace dl {

GameConfigHandler* ConfigReader::handler() const { return GameConfigHandler::instanceIn(engine()); }

IConfigHandler* ConfigReader::selected() const {
  GameConfigHandler* h = handler();
  return h ? h->GetConfig() : nullptr;
}

Routine ConfigReader::waitForConfig(float pollSeconds) {
  for (;;) {
    // Looked up again on each pass, so a handler that appears only after the wait began is still
    // found.
    GameConfigHandler* h = handler();
    if (h && h->HasReceivedLatestConfig()) co_return;
    if (pollSeconds > 0) co_await WaitRealSeconds{pollSeconds};
    else co_await NextFrame{};
  }
}

Routine ConfigReader::applyAndFollow(float pollSeconds, bool onlyWhenSelectedHasReceived) {
  co_await waitForConfig(pollSeconds);
  IConfigHandler* src = selected();
  // When this apply is skipped, follow() still runs, so the next arrival brings the settings in.
  if (!onlyWhenSelectedHasReceived || (src && src->HasReceivedLatestConfig())) apply();
  follow();
}

Routine ConfigReader::applyOnce(float pollSeconds) {
  co_await waitForConfig(pollSeconds);
  IConfigHandler* src = selected();
  if (src && src->HasReceivedLatestConfig()) {
    apply();
    co_return;
  }
  // Not yet: the next arrival applies it, once.
  if (GameConfigHandler* h = handler())
    follow_ = h->OnFetchedInfo.add([this] {
      // Ending the subscription here is what limits this path to one apply.
      follow_.reset();
      apply();
    }, this);
}

void ConfigReader::follow() {
  if (GameConfigHandler* h = handler()) follow_ = h->OnFetchedInfo.add([this] { apply(); }, this);
}

void ConfigReader::onDestroy() { follow_.reset(); }

DL_REGISTER_ABSTRACT(ConfigReader, AsyncLoader) {}

}  // namespace dl
