#pragma once
// The UI font: one face, opened with SDL_ttf at each pixel size on first use. The game names the file
// (setFontPath; the app takes it from the project file). Measuring needs no renderer. Without a
// usable font file (logged once) the metrics fall back to a fixed-advance estimate so layout still
// works and nothing is drawn.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace dl {

class UiFont {
 public:
  static void setFontPath(const std::string& path);  // empty: no font
  static std::string fontPath();
  static TTF_Font* get(int pixelSize);  // nullptr without a usable font
  static bool available();
  static float measure(const std::string& utf8, int pixelSize, bool bold = false);  // width in pixels
  static float lineHeight(int pixelSize);
  static void closeAll();
};

// Number of code points in a UTF-8 text, and the byte offset of the n-th one.
size_t utf8Length(const std::string& s);
size_t utf8Offset(const std::string& s, size_t codepoints);

}  // namespace dl
