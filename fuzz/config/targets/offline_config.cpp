// The offline configuration copy: cleaning, line splitting and the typed reads of every value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/Objects/Configuration/Source/OfflineConfigText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dl::offlineconfig;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string cleaned = RemoveUnwantedChars(text);
  if (cleaned.size() > text.size()) __builtin_trap();  // cleaning only removes
  std::string key, value;
  for (const std::string& line : SplitLines(cleaned)) {
    if (!SplitLine(line, key, value)) continue;
    if (key.size() + value.size() > line.size()) __builtin_trap();
    (void)ParseInt(value);
    (void)ParseFloat(value);
  }
  return 0;
}
