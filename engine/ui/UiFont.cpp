/*
 * Opens and caches the UI font per pixel size for the current engine, and measures text with it.
 * Everything goes through get(), which opens a size on demand; after a failure it returns nullptr
 * for every size until setFontPath() is called, and the metrics fall back to estimates. The two
 * UTF-8 helpers count and locate code points for this fallback and for text editing.
 */
#include "engine/ui/UiFont.h"

#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"

#include "engine/core/Engine.h"

namespace dl {
namespace {
// Per engine.
struct FontState {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Fonts;
  std::string overridePath;
  std::map<int, TTF_Font*> fonts;
  bool failed = false;  // the file could not be opened: stop trying
  bool ttfInit = false;
  // Programs that never call closeAll (tests, tools) still release their fonts at exit.
  ~FontState() {
    // Once SDL_ttf has shut down, its fonts must no longer be passed to TTF_CloseFont.
    if (TTF_WasInit())
      for (auto& [px, f] : fonts) TTF_CloseFont(f);
  }
};
FontState& state() { return Engine::current().system<FontState>(); }
}  // namespace

size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// In "aéb" the code point with index 2 starts at byte 3. An index at or past the end gives the
// size of the string, so substr(0, offset) then keeps it all.
size_t utf8Offset(const std::string& s, size_t cps) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == cps) return i;
      ++n;
    }
  }
  return s.size();
}

void UiFont::setFontPath(const std::string& path) {
  // The cached sizes belong to the old face, so they are closed before the path changes; clearing
  // `failed` lets get() try again.
  closeAll();
  state().overridePath = path;
  state().failed = false;
}

std::string UiFont::fontPath() {
  return state().overridePath;
}

TTF_Font* UiFont::get(int px) {
  auto& s = state();
  if (s.failed) return nullptr;
  // Sizes are clamped to 1..512 before the lookup, so all requests above 512 share one cache
  // entry.
  if (px < 1) px = 1;
  if (px > 512) px = 512;
  if (auto it = s.fonts.find(px); it != s.fonts.end()) return it->second;
  if (!s.ttfInit) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
      log::error("UI font: SDL_ttf could not start: {}", TTF_GetError());
      s.failed = true;
      return nullptr;
    }
    s.ttfInit = true;
  }
  if (fontPath().empty()) {
    log::info("UI font: none set; texts are measured approximately and not drawn");
    s.failed = true;
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(fontPath().c_str(), px);
  if (!f) {
    log::error("UI font: cannot open '{}' ({}); texts are measured approximately and not drawn",
               fontPath(), TTF_GetError());
    s.failed = true;
    return nullptr;
  }
  s.fonts[px] = f;
  return f;
}

bool UiFont::available() { return get(16) != nullptr; }

float UiFont::measure(const std::string& text, int px, bool bold) {
  if (text.empty()) return 0;
  TTF_Font* f = get(px);
  // The estimate is 0.6 of the pixel size per code point: 5 characters at size 20 come to 60
  // pixels.
  if (!f) return 0.6f * px * static_cast<float>(utf8Length(text));
  // Bold and normal text share one cached font object, so the style has to be set before each
  // measurement.
  TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0.6f * px * static_cast<float>(utf8Length(text));
  return static_cast<float>(w);
}

float UiFont::lineHeight(int px) {
  TTF_Font* f = get(px);
  if (!f) return std::round(1.17f * px);
  return static_cast<float>(TTF_FontLineSkip(f));
}

// Keeps the path and the `failed` flag, so the next get() reopens sizes on demand. Font pointers
// obtained earlier are invalid afterwards.
void UiFont::closeAll() {
  auto& s = state();
  if (TTF_WasInit())
    for (auto& [px, f] : s.fonts) TTF_CloseFont(f);
  s.fonts.clear();
}

}  // namespace dl
