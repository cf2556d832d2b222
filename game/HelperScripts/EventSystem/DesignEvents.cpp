/*
 * Routes design events to one replaceable, process-wide sink.
 */
#include "game/HelperScripts/EventSystem/DesignEvents.h"

#include "engine/core/Log.h"

namespace dl {

namespace {
// Built on first use, so a sink can be installed even during static initialisation.
DesignEventSink& sink() {
  static DesignEventSink s;
  return s;
}
}  // namespace

void setDesignEventSink(DesignEventSink s) { sink() = std::move(s); }
void sendDesignEvent(const std::string& id, float value) {
  if (sink()) sink()(id, value);
  else log::info("Design event {} = {} (no analytics attached)", id, value);
}

}  // namespace dl
