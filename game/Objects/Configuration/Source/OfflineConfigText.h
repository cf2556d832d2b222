#pragma once
// The offline copy's text form: the service's three-column export (key, type word, value), one setting
// a line, a value that holds quotes or commas written as a quoted field with its quotes doubled.
// Pure functions, shared by the offline source, its tests and its fuzz target.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dl::offlineconfig {

// The cleaning of the exported text, in order: drop each field-enclosing quote (the middle of every
// non-overlapping "not-quote, quote, not-quote"), turn every doubled quote into one, drop the last
// character of the text.
std::string RemoveUnwantedChars(std::string text);

// Splits at every line feed.
std::vector<std::string> SplitLines(const std::string& text);

// Key = text before the first comma; value = text after the second comma (after the first when the
// line has one). False for a line without a comma.
bool SplitLine(std::string_view line, std::string& key, std::string& value);

// Whole-text numbers: a decimal integer, a decimal number with "." as the point.
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace dl::offlineconfig
