#pragma once
// Parsing JSON documents from outside (content, input scripts, project file) with a nesting limit: the
// code that walks a document (loaders, copies, messages) recurses once per level, so a hostile file
// nested a hundred thousand levels deep must be refused before anything walks it.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dl {

// Deeper than any real document (the shipped content stays under 16 levels).
constexpr int kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in `text` (strings skipped); stops counting past `limit`.
int jsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

// Parses `text` into `out`. On failure returns false and sets `error` to "not valid JSON: ..." or
// "nested deeper than 64 levels (at byte N)"; `out` is then null.
bool parseJson(std::string_view text, nlohmann::json& out, std::string& error);

// A short description of a value for messages: its type and size, never its whole text
// ("array of 3 items", "object of 2 keys", "number 1e+30", "string \"abc...\"").
std::string describeJson(const nlohmann::json& j);

}  // namespace dl
