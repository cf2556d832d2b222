#pragma once
// Draws a Sprite in world space, `size` world units large, tinted and optionally mirrored.
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace dl {

class SpriteRenderer : public WorldRenderer {
 public:
  Sprite* sprite = nullptr;
  Vec2 size{1, 1};
  bool flipX = false;
  bool flipY = false;

  void draw(Painter& p, const WorldView& view) override;

  Sprite* getSprite() const { return sprite; }
  void setSprite(Sprite* s) { sprite = s; }
  // Bindable.
  void SetSprite(Sprite* s) { sprite = s; }
  void SetFlipX(bool on) { flipX = on; }
};

}  // namespace dl
