/*
 * Registers the sprite fields and setters, and draws by passing the entity's transform, size, tint
 * and flips on to the sprite; without a sprite nothing is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

DL_REGISTER_TYPE(SpriteRenderer, WorldRenderer) {
  t.field("sprite", &SpriteRenderer::sprite);
  t.field("size", &SpriteRenderer::size);
  t.field("flipX", &SpriteRenderer::flipX);
  t.field("flipY", &SpriteRenderer::flipY);
  t.method("SetSprite", &SpriteRenderer::SetSprite);
  t.method("SetFlipX", &SpriteRenderer::SetFlipX);
}

void SpriteRenderer::draw(Painter& p, const WorldView& view) {
  if (sprite) sprite->draw(p, view, Xform::of(entity()), size, tint, flipX, flipY);
}

}  // namespace dl
