#pragma once
// A picture on the UI: a rectangle, rounded rectangle, circle or sprite texture, tinted, optionally
// outlined or glowing (the neon look), and optionally filled only partly (horizontal, vertical or radial
// fill from 0 to 1). Catches presses when raycastTarget is on.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/UiElement.h"

struct SDL_Texture;

namespace dl {

enum class ImageShape { Rect, RoundedRect, Circle, Sprite };
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component, public UiDrawable, public ITweenColor, public ITweenAlpha, public ITweenFill {
 public:
  ImageShape shape = ImageShape::Rect;
  Color color{1, 1, 1, 1};
  float cornerRadius = 24;   // canvas units, rounded rectangles
  float outlineWidth = 0;    // canvas units; 0 = none
  Color outlineColor{1, 1, 1, 1};
  float glow = 0;            // halo spread in canvas units; 0 = none
  Sprite* sprite = nullptr;  // ImageShape::Sprite: a picture asset (PNG or vector shapes), "@Name"
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;        // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top, 1 right, 2 bottom, 3 left
  bool fillClockwise = true;
  float fillAmount = 1;
  bool raycastTarget = true;
  bool preserveAspect = false;  // sprites keep their proportions inside the rectangle

  // A texture given directly (run time); wins over `sprite`.
  void setTexture(SDL_Texture* t) { texture_ = t; }
  SDL_Texture* texture() const { return texture_; }

  // Set by a Button (its colour transition) and multiplied into the colour.
  void setStateTint(Color c) { stateTint_ = c; }
  Color stateTint() const { return stateTint_; }

  void drawUi(const UiDrawContext& ctx) override;
  bool isRaycastTarget() const override { return raycastTarget; }

  Color tweenColor() const override { return color; }
  void setTweenColor(Color c) override { color = c; }
  float tweenAlpha() const override { return color.a; }
  void setTweenAlpha(float a) override { color.a = a; }
  float tweenFill() const override { return fillAmount; }
  void setTweenFill(float f) override { fillAmount = clamp01(f); }

 private:
  void drawShape(Painter& p, const UiDrawContext& ctx, const RectF& px, Color c, float k);
  void drawRotated(Painter& p, const UiDrawContext& ctx, Color c);
  void drawRadial(Painter& p, const UiDrawContext& ctx, Color c);
  void drawSprite(Painter& p, const RectF& px, float angleDeg, Color c);
  SDL_Texture* texture_ = nullptr;
  Color stateTint_{1, 1, 1, 1};
};

}  // namespace dl
