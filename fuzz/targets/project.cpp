// project.json read by the rules the boot and the content check share.
#include "engine/data/ProjectFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dl::fuzz::loadShippedContent();
  dl::ProjectSettings settings;
  dl::parseProjectFile(std::string(dl::fuzz::asText(data, size)), settings);
  return 0;
}
