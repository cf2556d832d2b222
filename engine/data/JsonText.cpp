/*
 * Turns JSON text into a document, or into an error message instead of an exception, and
 * summarises single values for use in messages. Text nested too deeply is refused before the
 * library builds anything from it.
 */
#include "engine/data/JsonText.h"

#include "engine/core/Log.h"

namespace dl {

bool parseJson(std::string_view text, nlohmann::json& out, std::string& error) {
  out = nullptr;
  // The scan works on the raw text, and npos means that the depth limit is respected.
  if (size_t at = jsonTooDeepAt(text); at != std::string_view::npos) {
    error = fmt::format("nested deeper than {} levels (at byte {})", kMaxJsonDepth, at);
    return false;
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    out = nullptr;
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  return true;
}

std::string describeJson(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::array: return fmt::format("array of {} items", j.size());
    case nlohmann::json::value_t::object: return fmt::format("object of {} keys", j.size());
    case nlohmann::json::value_t::string: {
      // Printable ASCII only: the text may be anything (invalid UTF-8 included).
      const std::string& s = j.get_ref<const std::string&>();
      std::string shown;
      // The limit counts shown characters, and an escaped byte adds four: a line break becomes
      // \x0a. It is tested before each byte, so 31 plain characters followed by an escape give 35.
      for (size_t i = 0; i < s.size() && shown.size() < 32; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') shown += char(c);
        else shown += fmt::format("\\x{:02x}", c);
      }
      return fmt::format("string \"{}{}\" ({} bytes)", shown, shown.size() < s.size() ? "..." : "", s.size());
    }
    case nlohmann::json::value_t::boolean: return j.get<bool>() ? "boolean true" : "boolean false";
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::number_integer: return fmt::format("number {}", j.get<int64_t>());
    case nlohmann::json::value_t::number_unsigned: return fmt::format("number {}", j.get<uint64_t>());
    case nlohmann::json::value_t::number_float: return fmt::format("number {}", j.get<double>());
    // Reached by the library's remaining kinds, binary and discarded values.
    default: return j.type_name();
  }
}

}  // namespace dl
