#pragma once
// Label text: simple markup and line breaking.
// Markup: <color=#rrggbb>..</color> (also #rrggbbaa), <b>..</b> (emboldened), <s>..</s> (struck
// through). Anything else that looks like a tag is shown as written.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace dl {

struct TextStyle {
  Color color{1, 1, 1, 1};
  bool hasColor = false;
  bool bold = false;
  bool strike = false;
  bool operator==(const TextStyle&) const = default;
};

struct StyledChar {
  std::string utf8;  // one code point
  TextStyle style;
};

std::vector<StyledChar> parseMarkup(const std::string& text);
// The characters as written (no markup), one code point each.
std::vector<StyledChar> plainChars(const std::string& text);
std::string stripMarkup(const std::string& text);

struct TextRun {
  std::string text;
  TextStyle style;
  int firstIndex = 0;  // visible-character index of its first character
  int count = 0;       // code points
  float x = 0;         // from the line's start
  float width = 0;
};
struct TextLine {
  std::vector<TextRun> runs;
  float width = 0;
};
struct TextLayoutResult {
  std::vector<TextLine> lines;
  float width = 0;       // widest line
  float height = 0;      // lines x line height
  float lineHeight = 0;
  int characterCount = 0;  // visible characters (markup and line breaks not counted)
  int pixelSize = 0;
};

// Lays the characters out at a font size; wrapWidth <= 0 breaks only at new lines. A word wider than
// the wrap width is broken between characters.
TextLayoutResult layoutText(const std::vector<StyledChar>& chars, int pixelSize, float wrapWidth);

}  // namespace dl
