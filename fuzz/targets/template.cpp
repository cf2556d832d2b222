// A template document registered beside the shipped ones and built, with what it includes.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dl::fuzz::loadShippedContent();
  auto& loader = dl::Engine::current().system<dl::SceneLoader>();
  loader.addTemplateText("FuzzTemplate", std::string(dl::fuzz::asText(data, size)));
  dl::Scene scratch("fuzz", -1);
  std::vector<std::string> errors;
  loader.buildTemplate("FuzzTemplate", scratch, nullptr, &errors);
  return 0;
}
