/*
 * Renders one line of text to an SDL texture and reuses it while text, pixel size and renderer
 * stay the same. Call prepare() before drawCentred() and draw only when it returned true.
 */
#include "engine/ui/TextTexture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/ui/UiFont.h"

namespace dl {

TextTexture::~TextTexture() { release(); }

void TextTexture::release() {
  if (tex_) SDL_DestroyTexture(tex_);
  tex_ = nullptr;
  text_.clear();
}

bool TextTexture::prepare(Painter& p, const std::string& text, int px) {
  SDL_Renderer* r = p.sdl();
  if (!r || text.empty()) return false;
  if (tex_ && r == renderer_ && px == px_ && text == text_) return true;
  // Forgetting the pointer first keeps release() from destroying a texture that went away with its
  // renderer.
  if (r != renderer_) tex_ = nullptr;  // the old renderer owned (and freed) its textures
  release();
  TTF_Font* font = UiFont::get(px);
  if (!font) return false;
  // Rendered in white, so that one cached texture serves every tint given at draw time.
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  tex_ = SDL_CreateTextureFromSurface(r, s);
  w_ = s->w;
  h_ = s->h;
  SDL_FreeSurface(s);
  if (!tex_) return false;
  // The cache key is stored only on success, so a failed attempt is tried again on the next call.
  renderer_ = r;
  text_ = text;
  px_ = px;
  return true;
}

void TextTexture::drawCentred(Painter& p, Vec2 c, Color tint, float rotationDeg) const {
  if (!tex_) return;
  RectF dst{c.x - w_ * 0.5f, c.y - h_ * 0.5f, static_cast<float>(w_), static_cast<float>(h_)};
  p.drawTexture(tex_, nullptr, dst, tint, rotationDeg);
}

}  // namespace dl
