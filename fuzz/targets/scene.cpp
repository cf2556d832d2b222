// A scene document built against the shipped assets, templates and layers (detached, never placed).
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dl::fuzz::loadShippedContent();
  dl::Scene scratch("fuzz", -1);
  std::vector<std::string> errors;
  dl::Engine::current().system<dl::SceneLoader>().buildFromText("scenes/fuzz.json", std::string(dl::fuzz::asText(data, size)), scratch, &errors);
  return 0;
}
