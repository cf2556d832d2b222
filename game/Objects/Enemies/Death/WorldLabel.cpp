#include "game/Objects/Enemies/Death/WorldLabel.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/UiFont.h"

namespace dl {

WorldLabel::~WorldLabel() { release(); }

void WorldLabel::release() {
  if (tex_) SDL_DestroyTexture(tex_);
  tex_ = nullptr;
  texText_.clear();
}

void WorldLabel::draw(Painter& p, const WorldView& view) {
  SDL_Renderer* r = p.sdl();
  if (!r || text.empty()) return;
  Vec3 scale = entity().lossyScale();
  int px = static_cast<int>(std::lround(view.toPixels(size * std::fabs(scale.y))));
  if (px < 4) return;
  if (!tex_ || r != texRenderer_ || px != texPx_ || text != texText_) {
    if (r != texRenderer_) tex_ = nullptr;  // the old renderer owned (and freed) its textures
    release();
    TTF_Font* font = UiFont::get(px);
    if (!font) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    tex_ = SDL_CreateTextureFromSurface(r, s);
    texW_ = s->w;
    texH_ = s->h;
    SDL_FreeSurface(s);
    if (!tex_) return;
    texRenderer_ = r;
    texText_ = text;
    texPx_ = px;
  }
  Vec3 pos = entity().position();
  Vec2 c = view.toScreen({pos.x, pos.y});
  RectF dst{c.x - texW_ * 0.5f, c.y - texH_ * 0.5f, static_cast<float>(texW_), static_cast<float>(texH_)};
  p.drawTexture(tex_, nullptr, dst, tint, entity().rotation());
}

DL_REGISTER_TYPE(WorldLabel, WorldRenderer) {
  t.field("text", &WorldLabel::text);
  t.field("size", &WorldLabel::size);
  t.method("SetText", &WorldLabel::SetText);
}

}  // namespace dl
