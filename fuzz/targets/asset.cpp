// An asset document loaded into a database of its own (references to shipped assets stay unknown).
#include "engine/data/AssetDatabase.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dl::fuzz::loadShippedContent();
  dl::AssetDatabase db;
  std::vector<std::string> errors;
  db.loadDocument("assets/fuzz.json", std::string(dl::fuzz::asText(data, size)), &errors);
  return 0;
}
