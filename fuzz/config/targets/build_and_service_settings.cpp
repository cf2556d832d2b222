// The two small settings files read at start-up: the build environment ("key: value" lines) and the
// services' settings (JSON), the first byte choosing which.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"
#include "game/Objects/Configuration/Source/EnviromentChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dl;
  log::setQuiet(true);
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    (void)EnviromentChecker::ParseBuildConfig(text);
  } else {
    ServiceSettings s = ServiceSettings::parse(text, "fuzz");
    if (s.remoteConfig.timeoutSeconds <= 0 || s.analytics.batchSize < 1) __builtin_trap();
  }
  return 0;
}
