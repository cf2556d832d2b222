#pragma once
// A text on the UI, drawn with the UI font (UiFont) in its rectangle: size in canvas units, nine-way
// alignment, wrapping at the rectangle's width, best-fit auto-size between fontSizeMin and fontSizeMax,
// simple markup (see TextLayout.h) and a visible-character limit for typewriter and glitch effects.
// Lines are broken in canvas units (so layout does not depend on the window) and drawn at the pixel
// size; rendered runs are cached as textures until the text or size changes.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiElement.h"

struct SDL_Texture;

namespace dl {

class Label : public Component, public UiDrawable, public ITweenColor, public ITweenAlpha {
 public:
  std::string text;
  float fontSize = 48;  // canvas units
  Color color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Center;
  bool wrapping = true;
  bool autoSize = false;
  float fontSizeMin = 18;
  float fontSizeMax = 72;
  int maxVisibleCharacters = -1;  // < 0: all
  bool raycastTarget = false;
  bool shadow = true;  // a soft dark copy under the text, for legibility on bright art
  float lineSpacing = 1;
  bool richText = true;  // off: markup is shown as typed (text entry fields, names)

  ~Label() override;

  void SetText(std::string t) { text = std::move(t); }
  // The font size used: fontSize, or the best fit when autoSize is on (whole canvas units).
  float resolvedFontSize() const;
  // The layout in canvas units for the current rectangle.
  TextLayoutResult layout() const;
  TextLayoutResult layoutAt(float size, float wrapWidth) const;
  int characterCount() const { return layout().characterCount; }
  // The widest line and the block height, canvas units.
  Vec2 preferredSize() const;

  // Set by the Button the text belongs to (its disabled look) and multiplied into the colour.
  void setStateTint(Color c) { stateTint_ = c; }
  Color stateTint() const { return stateTint_; }

  void drawUi(const UiDrawContext& ctx) override;
  bool isRaycastTarget() const override { return raycastTarget; }
  // Where the text ends (after its last visible character), window pixels; valid after a draw.
  Vec2 lastCaretScreen() const { return caret_; }
  float lastLineHeightScreen() const { return caretHeight_; }

  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
  float tweenAlpha() const override { return color.a; }
  void setTweenAlpha(float a) override { color.a = a; }

 protected:
  void onDestroy() override { releaseTextures(); }

 private:
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastUse = 0;
  };
  Tex* texture(Painter& p, const std::string& run, int px, bool bold);
  void releaseTextures();
  std::map<std::string, Tex> cache_;
  SDL_Renderer* cacheRenderer_ = nullptr;
  uint64_t useClock_ = 0;
  Vec2 caret_{};
  float caretHeight_ = 0;
  Color stateTint_{1, 1, 1, 1};
};

}  // namespace dl
