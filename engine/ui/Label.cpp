/*
 * Lays a string out in canvas units, settles its font size and draws it as tinted textures, one
 * per run. Drawing breaks the lines at the canvas size, then measures and renders the runs again
 * at the window's pixel size, so line breaks stay the same when the window is resized. Rendered
 * runs sit in a cache that the label owns and that is tied to one SDL renderer. Colour is applied
 * while drawing and needs no new texture.
 */
#include "engine/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFont.h"

namespace dl {

Label::~Label() { releaseTextures(); }

namespace {
RectF labelRect(const Label& l) {
  // Without a RectTransform, uiFrameOf hands down the frame of the parent, so the text fills that
  // rectangle.
  if (auto* rt = l.getComponent<RectTransform>()) return rt->rect();
  return uiFrameOf(l.entity()).rect;
}
}  // namespace

TextLayoutResult Label::layoutAt(float size, float wrapWidth) const {
  int px = std::max(1, static_cast<int>(std::lround(size)));
  auto chars = richText ? parseMarkup(text) : plainChars(text);
  TextLayoutResult r = layoutText(chars, px, wrapping ? wrapWidth : 0);
  // Spacing is applied after the layout, so line pitch and block height both follow it: a line
  // height of 50 with lineSpacing 1.2 and 3 lines gives 60 and 180.
  r.lineHeight *= lineSpacing;
  r.height = r.lineHeight * static_cast<float>(r.lines.size());
  return r;
}

float Label::resolvedFontSize() const {
  if (!autoSize) return fontSize;
  RectF r = labelRect(*this);
  int lo = std::max(1, static_cast<int>(std::floor(fontSizeMin)));
  int hi = std::max(lo, static_cast<int>(std::floor(fontSizeMax)));
  auto fits = [&](int s) {
    TextLayoutResult l = layoutAt(static_cast<float>(s), r.w);
    return l.height <= r.h + 0.5f && l.width <= r.w + 0.5f;
  };
  if (fits(hi)) return static_cast<float>(hi);
  // Largest size that fits; the minimum when none does.
  while (lo < hi) {
    // Rounding up keeps the search moving: with lo 18 and hi 19, mid is 19, so either lo becomes
    // 19 or hi becomes 18. Rounding down would give 18 again and again when 18 fits.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid; else hi = mid - 1;
  }
  return static_cast<float>(lo);
}

TextLayoutResult Label::layout() const { return layoutAt(resolvedFontSize(), labelRect(*this).w); }

Vec2 Label::preferredSize() const {
  TextLayoutResult l = layoutAt(resolvedFontSize(), wrapping ? labelRect(*this).w : 0);
  return {l.width, l.height};
}

void Label::releaseTextures() {
  for (auto& [k, t] : cache_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  cache_.clear();
}

Label::Tex* Label::texture(Painter& p, const std::string& run, int px, bool bold) {
  SDL_Renderer* r = p.sdl();
  if (!r) return nullptr;
  // Textures belong to the renderer that made them, so a new renderer empties the cache.
  if (r != cacheRenderer_) {
    releaseTextures();
    cacheRenderer_ = r;
  }
  std::string key = std::to_string(px) + (bold ? "b|" : "|") + run;
  ++useClock_;
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUse = useClock_;
    return &it->second;
  }
  TTF_Font* f = UiFont::get(px);
  if (!f) return nullptr;
  // Drop runs not drawn lately (glitching texts change every few frames).
  if (cache_.size() > 48) {
    // The clock counts this label's lookups, not frames: a run goes once more than 64 lookups have
    // passed since its last use.
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.lastUse + 64 < useClock_) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        it = cache_.erase(it);
      } else ++it;
    }
  }
  // The style stays set on the font between calls, so it is set before each render, for normal
  // text too.
  TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  // White glyphs take on the colour given to drawTexture, which is why the key holds size, weight
  // and text but no colour.
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  Tex t;
  t.tex = SDL_CreateTextureFromSurface(r, s);
  t.w = s->w;
  t.h = s->h;
  t.lastUse = useClock_;
  SDL_FreeSurface(s);
  if (!t.tex) return nullptr;
  SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
  return &(cache_[key] = t);
}

void Label::drawUi(const UiDrawContext& ctx) {
  if (!ctx.painter || text.empty()) return;
  Painter& p = *ctx.painter;
  float size = resolvedFontSize();
  TextLayoutResult lay = layoutAt(size, ctx.rect.w);
  float k = ctx.scale() * ctx.xform.scaleY();
  int px = std::max(1, static_cast<int>(std::lround(size * k)));
  float lh = UiFont::lineHeight(px) * lineSpacing;
  RectF box = ctx.screenRect();
  float blockH = lh * static_cast<float>(lay.lines.size());
  float y = box.y + (box.h - blockH) * alignYDown(alignment);
  int limit = maxVisibleCharacters < 0 ? INT32_MAX : maxVisibleCharacters;
  float angle = -ctx.xform.angleDeg();
  caret_ = {box.x + box.w * alignX(alignment), y + lh / 2};
  caretHeight_ = lh;
  for (auto& line : lay.lines) {
    // Pixel widths of the runs at the drawn size.
    float lineW = 0;
    std::vector<float> widths;
    for (auto& run : line.runs) {
      widths.push_back(UiFont::measure(run.text, px, run.style.bold));
      lineW += widths.back();
    }
    // Alignment uses the full width of the line, hidden characters included, so the text does not
    // slide while maxVisibleCharacters grows.
    float x = box.x + (box.w - lineW) * alignX(alignment);
    caret_ = {x, y + lh / 2};
    for (size_t i = 0; i < line.runs.size(); ++i) {
      const TextRun& run = line.runs[i];
      if (run.firstIndex >= limit) break;
      std::string shown = run.text;
      float w = widths[i];
      // The limit falls inside this run: firstIndex 4, count 6 and limit 7 leave 3 characters.
      // utf8Offset turns that count into bytes, so a multi-byte character is not cut in half.
      if (run.firstIndex + run.count > limit) {
        shown = run.text.substr(0, utf8Offset(run.text, static_cast<size_t>(limit - run.firstIndex)));
        w = UiFont::measure(shown, px, run.style.bold);
      }
      // A colour from markup replaces the label's colour but still fades with it: alpha 0.8 in a
      // label at 0.5 gives 0.4.
      Color c = run.style.hasColor ? run.style.color.withAlpha(run.style.color.a * color.a) : color;
      c = mulColor(c, stateTint_);
      c.a *= ctx.alpha;
      if (Tex* t = shown.empty() ? nullptr : texture(p, shown, px, run.style.bold)) {
        RectF dst{x, y + (lh - t->h) / 2, static_cast<float>(t->w), static_cast<float>(t->h)};
        if (shadow) {
          float off = std::max(1.0f, px * 0.06f);
          RectF sd{dst.x + off, dst.y + off, dst.w, dst.h};
          p.drawTexture(t->tex, nullptr, sd, Color{0, 0, 0, c.a * 0.55f}, angle);
        }
        p.drawTexture(t->tex, nullptr, dst, c, angle);
      }
      if (run.style.strike && w > 0) p.fillRect({x, y + lh * 0.52f, w, std::max(1.0f, px * 0.08f)}, c);
      x += w;
      caret_ = {x, y + lh / 2};
    }
    y += lh;
  }
}

DL_ENUM(TextAlignment, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight");

DL_REGISTER_TYPE(Label, Component) {
  t.field("text", &Label::text);
  t.field("fontSize", &Label::fontSize);
  t.field("color", &Label::color);
  t.field("richText", &Label::richText);
  t.field("alignment", &Label::alignment);
  t.field("wrapping", &Label::wrapping);
  t.field("autoSize", &Label::autoSize);
  t.field("fontSizeMin", &Label::fontSizeMin);
  t.field("fontSizeMax", &Label::fontSizeMax);
  t.field("maxVisibleCharacters", &Label::maxVisibleCharacters);
  t.field("raycastTarget", &Label::raycastTarget);
  t.field("shadow", &Label::shadow);
  t.field("lineSpacing", &Label::lineSpacing);
  t.method("SetText", &Label::SetText);
}

}  // namespace dl
