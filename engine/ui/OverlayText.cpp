/*
 * Queues texts for the current engine and draws them together when its render pass runs. draw()
 * stores an entry and, when no pass exists yet, adds the one that calls flush(); flush() takes the
 * whole queue, renders each text to a temporary texture and draws it twice, as shadow and as text.
 */
#include "engine/ui/OverlayText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/Painter.h"
#include "engine/ui/UiFont.h"

#include "engine/core/Engine.h"

namespace dl {
namespace {
// Per engine.
struct OverlayState {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Overlay;
  std::vector<OverlayText::Entry> entries;
  // 0 means the pass has not been added yet.
  int passId = 0;
};
OverlayState& state() { return Engine::current().system<OverlayState>(); }
}  // namespace

void OverlayText::draw(const std::string& text, Vec2 pos, Vec2 size, float pixelSize, Color color) {
  auto& s = state();
  if (!s.passId) s.passId = Engine::current().system<RenderPasses>().add(2000, [](Painter& p) { OverlayText::flush(p); });
  // Frames that are never rendered (headless) must not pile texts up.
  if (s.entries.size() >= 64) s.entries.erase(s.entries.begin());
  s.entries.push_back({text, pos, size, pixelSize, color});
}

const std::vector<OverlayText::Entry>& OverlayText::pending() { return state().entries; }
void OverlayText::clear() { state().entries.clear(); }

void OverlayText::flush(Painter& p) {
  // The queue is emptied before the renderer is checked, so texts are dropped rather than kept
  // when there is nothing to draw on.
  auto entries = std::move(state().entries);
  state().entries.clear();
  SDL_Renderer* r = p.sdl();
  if (!r) return;
  for (auto& e : entries) {
    TTF_Font* f = UiFont::get(static_cast<int>(e.pixelSize));
    if (!f || e.text.empty()) continue;
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, e.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(std::max(1.0f, e.size.x)));
    if (!surf) continue;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, surf);
    // Crops instead of scaling: a text 350 pixels high in a box of 200 shows its top 200.
    RectF src{0, 0, std::min<float>(surf->w, e.size.x), std::min<float>(surf->h, e.size.y)};
    RectF dst{e.pos.x, e.pos.y, src.w, src.h};
    SDL_FreeSurface(surf);
    if (!t) continue;
    p.drawTexture(t, &src, {dst.x + 2, dst.y + 2, dst.w, dst.h}, Color{0, 0, 0, 0.6f * e.color.a});
    p.drawTexture(t, &src, dst, e.color);
    SDL_DestroyTexture(t);
  }
}

}  // namespace dl
