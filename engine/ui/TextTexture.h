#pragma once
// One line of text in the UI font as a cached texture: built on first draw and again only when the
// text, the pixel size or the renderer changes. For texts drawn outside the canvas (world-space labels).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace dl {

class TextTexture {
 public:
  TextTexture() = default;
  TextTexture(const TextTexture&) = delete;
  TextTexture& operator=(const TextTexture&) = delete;
  ~TextTexture();

  // Ready to draw `text` at `pixelSize` with `p`; false when there is nothing to draw (no renderer,
  // no font, an empty text).
  bool prepare(Painter& p, const std::string& text, int pixelSize);
  int width() const { return w_; }
  int height() const { return h_; }
  // Draws the prepared texture centred on `centre` (pixels), tinted and rotated (degrees).
  void drawCentred(Painter& p, Vec2 centre, Color tint, float rotationDeg) const;
  void release();

 private:
  SDL_Texture* tex_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string text_;
  int px_ = 0, w_ = 0, h_ = 0;
};

}  // namespace dl
