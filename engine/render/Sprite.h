#pragma once
// A picture: a PNG under content/sprites/ (`file`), or, when there is none or it cannot be read, a
// set of vector shapes. Shapes are laid out in sprite units: the sprite's box is 1 x 1 around its
// centre, and the renderer's size stretches it.
//   {"type": "Sprite", "name": "CreatureIdle0", "shapes": [{"shape": "Circle", "radius": 0.45, ...}]}
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/render/ShapeDesc.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace dl {

class Painter;
struct WorldView;
struct Xform;

class Sprite : public Asset {
 public:
  std::string file;               // relative to content/sprites/
  std::vector<ShapeDesc> shapes;  // the vector drawing

  // The image on this renderer, nullptr when there is no file or it cannot be read (logged once).
  SDL_Texture* texture(SDL_Renderer* r) const;
  std::string imagePath() const;  // full path of `file`; empty without one

  // Draws the sprite centred on xf.position, `size` world units large, tinted.
  void draw(Painter& p, const WorldView& view, const Xform& xf, Vec2 size, Color tint, bool flipX = false,
            bool flipY = false) const;
  std::string toString() const override { return name(); }

 private:
  // The last texture looked up, so a frame costs no cache search.
  mutable SDL_Renderer* lastRenderer_ = nullptr;
  mutable SDL_Texture* lastTexture_ = nullptr;
  mutable uint64_t lastGeneration_ = 0;
};

}  // namespace dl
