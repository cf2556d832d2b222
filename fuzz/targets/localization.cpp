// A localization table parsed, checked and loaded; every key's text looked up and formatted.
#include "engine/platform/Csv.h"
#include "engine/platform/Localization.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dl::fuzz::loadShippedContent();
  std::string_view text = dl::fuzz::asText(data, size);
  dl::localizationTableProblems(text);
  dl::CsvResult rows = dl::parseCsv(text);
  dl::Localization loc;
  loc.loadCsv(text, "fuzz.csv");
  for (const auto& lang : loc.languages()) {
    loc.setLanguage(lang.code);
    for (size_t r = 1; r < rows.rows.size() && r < 64; ++r) {
      const std::string& key = rows.rows[r][0];
      loc.text(key);
      loc.format(key, {"1", "two"});
    }
  }
  // The formatting on the raw bytes as a pattern.
  loc.formatPattern(text, {"a", "b", "c"}, "fuzz");
  return 0;
}
