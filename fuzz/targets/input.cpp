// An input script loaded and played for a while through the input stage.
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dl::fuzz::loadShippedContent();
  dl::InputModule input(dl::InputModule::Config{false, 540, 960});
  if (!input.scripted().loadText(dl::fuzz::asText(data, size), "fuzz.input.json")) return 0;
  for (int frame = 0; frame < 200 && !input.scripted().finished(); ++frame) input.step(1.0f / 60.0f);
  return 0;
}
