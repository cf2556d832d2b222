/*
 * Cleans exported setting text and cuts it into lines, keys, values and numbers. The cleaning must
 * run on the whole text before SplitLines and SplitLine, because it looks at the characters around
 * each quote, line feeds included. The functions keep no state, and the number parsers report
 * failure as nullopt.
 */
#include "game/Objects/Configuration/Source/OfflineConfigText.h"

#include <charconv>
#include <cmath>

namespace dl::offlineconfig {

std::string RemoveUnwantedChars(std::string text) {
  // 1. enclosing quotes: non-overlapping [^"]"[^"], found left to right, removed last to first
  std::vector<size_t> drop;
  // With a final line feed, a,json,"{""k"":1}" first loses its two outer quotes, giving
  // a,json,{""k"":1}, and the next pass leaves a,json,{"k":1}.
  for (size_t i = 0; i + 2 < text.size();) {
    if (text[i] != '"' && text[i + 1] == '"' && text[i + 2] != '"') {
      drop.push_back(i + 1);
      i += 3;
    } else {
      ++i;
    }
  }
  // Erasing from the back keeps the earlier recorded positions valid.
  for (auto it = drop.rbegin(); it != drop.rend(); ++it) text.erase(*it, 1);
  // 2. doubled quotes: non-overlapping "", the second of each removed
  drop.clear();
  for (size_t i = 0; i + 1 < text.size();) {
    if (text[i] == '"' && text[i + 1] == '"') {
      drop.push_back(i + 1);
      i += 2;
    } else {
      ++i;
    }
  }
  for (auto it = drop.rbegin(); it != drop.rend(); ++it) text.erase(*it, 1);
  // 3. the last character (the final line feed)
  if (!text.empty()) text.pop_back();
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      // The rest after the last line feed is a line too, even when empty: "a\n" gives "a" and "",
      // and empty text gives one empty line.
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

bool SplitLine(std::string_view line, std::string& key, std::string& value) {
  size_t first = line.find(',');
  if (first == std::string_view::npos) return false;
  key.assign(line.substr(0, first));
  size_t second = line.find(',', first + 1);
  // "k,int,5" gives "5", "k,5" also gives "5", and "k,string,a,b" keeps the later comma and gives
  // "a,b".
  value.assign(second == std::string_view::npos ? line.substr(first + 1) : line.substr(second + 1));
  return true;
}

std::optional<int> ParseInt(std::string_view t) {
  // from_chars accepts a minus but no plus, so a leading plus is taken off first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Leftover characters fail as well as overflow: "12x" and "1.5" give nullopt.
  if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  float v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars also reads "inf" and "nan", which the isfinite test turns away.
  if (ec != std::errc() || p != t.data() + t.size() || t.empty() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace dl::offlineconfig
