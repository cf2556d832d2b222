/*
 * Turns label text into styled code points and breaks them into measured lines. parseMarkup() or
 * plainChars() produces the characters, and layoutText() groups them into tokens, places them on
 * lines and hands each full line to finishLine(), which merges neighbours of equal style into
 * runs. Widths come from UiFont, so layout also works on its estimated metrics when no font is
 * usable.
 */
#include "engine/ui/TextLayout.h"

#include <cctype>
#include <cstdlib>

#include "engine/ui/UiFont.h"

namespace dl {

namespace {
bool parseHexColor(const std::string& hex, Color& out) {
  if (hex.size() != 7 && hex.size() != 9) return false;
  if (hex[0] != '#') return false;
  // Each digit is checked first, since strtoul would accept a sign or leading blanks and stop
  // quietly at a bad character.
  for (size_t i = 1; i < hex.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
  unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
  if (hex.size() == 7) out = Color::rgb(static_cast<uint32_t>(v));
  else out = Color::rgb(static_cast<uint32_t>(v >> 8), static_cast<float>(v & 0xff) / 255.0f);
  return true;
}
}  // namespace

std::vector<StyledChar> plainChars(const std::string& text) {
  std::vector<StyledChar> out;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the code point: 0xC3 starts a 2-byte one, 0xE2 a 3-byte
    // one. A stray continuation byte counts as one character, and substr() shortens a sequence cut
    // off by the end of the text.
    if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
    out.push_back({text.substr(i, len), TextStyle{}});
    i += len;
  }
  return out;
}

std::vector<StyledChar> parseMarkup(const std::string& text) {
  std::vector<StyledChar> out;
  // The top of the stack is the style of the next character. The default style at the bottom is
  // never popped, so back() is valid even after surplus closing tags.
  std::vector<TextStyle> stack{TextStyle{}};
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      // A '<' without a later '>' is an ordinary character.
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        TextStyle st = stack.back();
        bool known = true;
        if (tag == "b") { st.bold = true; stack.push_back(st); }
        else if (tag == "s") { st.strike = true; stack.push_back(st); }
        else if (tag.rfind("color=", 0) == 0) {
          std::string v = tag.substr(6);
          // Drops the first and last character of a quoted value, so a quoted #ff0000 shrinks from
          // 9 characters to the 7 that parseHexColor() accepts.
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
          Color c;
          if (parseHexColor(v, c)) { st.color = c; st.hasColor = true; stack.push_back(st); }
          else known = false;
        } else if (tag == "/b" || tag == "/s" || tag == "/color") {
          // A closing tag pops the innermost style whichever of the three names it carries; with
          // nothing open it is swallowed without effect.
          if (stack.size() > 1) stack.pop_back();
        } else known = false;
        // For an unknown tag or a bad colour only the '<' is emitted below, and the scan goes on
        // right after it, so the rest of the tag appears as text and may itself contain a known
        // tag.
        if (known) { i = close + 1; continue; }
      }
    }
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
    out.push_back({text.substr(i, len), stack.back()});
    i += len;
  }
  return out;
}

std::string stripMarkup(const std::string& text) {
  std::string s;
  for (auto& c : parseMarkup(text)) s += c.utf8;
  return s;
}

namespace {
// Width of a span of characters, measured per style chunk.
float spanWidth(const std::vector<StyledChar>& cs, size_t from, size_t to, int px) {
  float w = 0;
  size_t i = from;
  while (i < to) {
    // Chunks split only where bold changes, because colour and strike-through are not passed to
    // UiFont::measure().
    size_t j = i;
    std::string chunk;
    while (j < to && cs[j].style.bold == cs[i].style.bold) chunk += cs[j++].utf8;
    w += UiFont::measure(chunk, px, cs[i].style.bold);
    i = j;
  }
  return w;
}

// Ties a character's place in the styled array to its visible number; the two drift apart by one
// at every line break, which takes an index but no number.
struct Placed { size_t index; int visible; };

// Appends one finished line to the result. Each run is measured as a whole string and starts where
// the previous one ended, so runs of 30 and 20 pixels give x = 0 and 30 and a line width of 50. An
// empty line is still added, without runs, so that blank lines keep their height.
void finishLine(const std::vector<StyledChar>& cs, const std::vector<Placed>& line, int px, TextLayoutResult& out) {
  TextLine l;
  size_t i = 0;
  float x = 0;
  while (i < line.size()) {
    size_t j = i;
    TextRun r;
    r.style = cs[line[i].index].style;
    r.firstIndex = line[i].visible;
    while (j < line.size() && cs[line[j].index].style == r.style && (j == i || line[j].visible == line[j - 1].visible + 1)) {
      r.text += cs[line[j].index].utf8;
      ++j;
    }
    r.count = static_cast<int>(j - i);
    r.x = x;
    r.width = UiFont::measure(r.text, px, r.style.bold);
    x += r.width;
    l.runs.push_back(std::move(r));
    i = j;
  }
  l.width = x;
  if (l.width > out.width) out.width = l.width;
  out.lines.push_back(std::move(l));
}
}  // namespace

// Greedy line filling. With a wrap of 100 and 70 already used, a word 40 wide would reach 110, so
// the line is finished and the word tried again on a fresh one. The 0.01 added to the limit
// absorbs float rounding.
TextLayoutResult layoutText(const std::vector<StyledChar>& cs, int px, float wrap) {
  TextLayoutResult out;
  out.pixelSize = px;
  out.lineHeight = UiFont::lineHeight(px);
  std::vector<Placed> line;
  float lineW = 0;
  int visible = 0;
  size_t i = 0;
  auto isSpace = [&](size_t k) { return cs[k].utf8 == " " || cs[k].utf8 == "\t"; };
  while (i < cs.size()) {
    if (cs[i].utf8 == "\n") {
      finishLine(cs, line, px, out);
      line.clear();
      lineW = 0;
      ++i;
      continue;
    }
    // The next token: a run of spaces or a word.
    size_t j = i;
    bool spaces = isSpace(i);
    while (j < cs.size() && cs[j].utf8 != "\n" && isSpace(j) == spaces) ++j;
    float w = spanWidth(cs, i, j, px);
    if (spaces) {
      // Spaces at a wrap are dropped (still counted as visible characters).
      for (size_t k = i; k < j; ++k) line.push_back({k, visible++});
      // Spaces are added even beyond the wrap width; only a following word can trigger the wrap
      // that removes them.
      lineW += w;
    } else if (wrap <= 0 || lineW + w <= wrap + 0.01f || line.empty()) {
      if (wrap > 0 && w > wrap + 0.01f) {
        // A word longer than a line: break it between characters.
        for (size_t k = i; k < j; ++k) {
          float cw = spanWidth(cs, k, k + 1, px);
          // With a wrap of 100 and characters 30 wide, three fit (90) and the fourth starts a new
          // line. The check for an empty line puts at least one character on every line, even one
          // wider than the wrap.
          if (!line.empty() && lineW + cw > wrap + 0.01f) {
            finishLine(cs, line, px, out);
            line.clear();
            lineW = 0;
          }
          line.push_back({k, visible++});
          lineW += cw;
        }
      } else {
        for (size_t k = i; k < j; ++k) line.push_back({k, visible++});
        lineW += w;
      }
    } else {
      // Wrap: trailing spaces of the line are not drawn.
      while (!line.empty() && isSpace(line.back().index)) line.pop_back();
      finishLine(cs, line, px, out);
      line.clear();
      lineW = 0;
      // i is not advanced. The line is now empty, so the next pass must accept the word, which
      // keeps the loop from running forever.
      continue;  // place the word again on the new line
    }
    i = j;
  }
  // Runs even with nothing pending: empty input gives one blank line, and "a" followed by a line
  // break gives two lines.
  finishLine(cs, line, px, out);
  out.characterCount = visible;
  out.height = out.lineHeight * static_cast<float>(out.lines.size());
  return out;
}

}  // namespace dl
