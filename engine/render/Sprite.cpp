/*
 * Draws a sprite from its image or, failing that, from its vector shapes. draw() asks texture()
 * for the image on the painter's renderer, and a null answer for whatever reason leads on to the
 * shapes.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Painter.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldRenderer.h"

namespace dl {

DL_REGISTER_TYPE(Sprite, Asset) {
  t.field("file", &Sprite::file);
  t.field("shapes", &Sprite::shapes);
}

std::string Sprite::imagePath() const {
  if (file.empty()) return {};
  return (Engine::current().system<SceneLoader>().contentRoot() / "sprites" / file).string();
}

SDL_Texture* Sprite::texture(SDL_Renderer* r) const {
  if (file.empty() || !r) return nullptr;
  auto& cache = Engine::current().system<TextureCache>();
  // A texture is tied to its renderer and may have been freed since the last call, so a change of
  // either renderer or generation forces a new lookup. A failed lookup is remembered as null too.
  if (r != lastRenderer_ || cache.generation() != lastGeneration_) {
    lastTexture_ = cache.image(r, imagePath());
    lastRenderer_ = r;
    lastGeneration_ = cache.generation();
  }
  return lastTexture_;
}

void Sprite::draw(Painter& p, const WorldView& view, const Xform& xf, Vec2 size, Color tint, bool flipX,
                  bool flipY) const {
  if (!file.empty()) {
    if (SDL_Texture* tex = texture(p.sdl())) {
      Vec2 c = view.toScreen(xf.position);
      float w = std::fabs(size.x * xf.scale.x) * view.pixelsPerUnit;
      float h = std::fabs(size.y * xf.scale.y) * view.pixelsPerUnit;
      // A flip and a negative scale cancel out: flipX with scale.x = -1 draws unmirrored.
      bool fx = flipX != (xf.scale.x < 0), fy = flipY != (xf.scale.y < 0);
      p.drawTextureFlipped(tex, nullptr, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, tint, xf.rotation, fx, fy);
      return;
    }
  }
  Xform inner = xf;
  // Shapes fill a 1 x 1 box, so size goes into the scale and a flip into its sign: scale 1.5, size
  // 2 and flipX give -3.
  inner.scale = {xf.scale.x * size.x * (flipX ? -1.0f : 1.0f), xf.scale.y * size.y * (flipY ? -1.0f : 1.0f)};
  for (const ShapeDesc& s : shapes) drawShape(p, view, s, inner, tint);
}

}  // namespace dl
