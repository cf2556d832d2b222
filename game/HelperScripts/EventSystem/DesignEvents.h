#pragma once
// Design events ("SETTINGS:LANGUAGE_CHANGED", value): the analytics client installs the sink; without
// one they are only logged.
#include <functional>
#include <string>

namespace dl {

using DesignEventSink = std::function<void(const std::string& eventId, float value)>;
void setDesignEventSink(DesignEventSink sink);
void sendDesignEvent(const std::string& eventId, float value);

}  // namespace dl
