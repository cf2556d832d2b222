#pragma once
// Parsing JSON documents from outside with the nesting limit of engine/core/JsonDepth.h, and describing
// values in messages without printing them.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"

namespace dl {

// Parses `text` into `out`. On failure returns false and sets `error` to "not valid JSON: ..." or
// "nested deeper than 64 levels (at byte N)"; `out` is then null.
bool parseJson(std::string_view text, nlohmann::json& out, std::string& error);

// A short description of a value for messages: its type and size, never its whole text
// ("array of 3 items", "object of 2 keys", "number 1e+30", "string \"abc...\" (40 bytes)").
std::string describeJson(const nlohmann::json& j);

}  // namespace dl
