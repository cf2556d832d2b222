#pragma once
// The UI font: one bold sans face (DejaVu Sans Bold from fonts-dejavu-core by default), opened with
// SDL_ttf at each pixel size on first use. The path comes from setFontPath(), else the DASHLINE_FONT
// environment variable, else /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf. Measuring needs no
// renderer. Without a usable font file (logged once) the metrics fall back to a fixed-advance estimate
// so layout still works and nothing is drawn.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace dl {

class UiFont {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static void setFontPath(const std::string& path);  // empty = back to the environment / default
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
