#pragma once
// The nesting limit of JSON documents from outside (content, input scripts, the project file): the code
// that walks a document (loaders, copies, messages) recurses once per level, so a hostile file nested a
// hundred thousand levels deep must be refused before anything parses or walks it.
#include <cstddef>
#include <string_view>

namespace dl {

// Deeper than any real document (the shipped content stays under 16 levels).
constexpr int kMaxJsonDepth = 64;

// The byte offset where arrays and objects in `text` first nest deeper than `limit` (strings are
// skipped), or std::string_view::npos when they never do.
size_t jsonTooDeepAt(std::string_view text, int limit = kMaxJsonDepth);

}  // namespace dl
