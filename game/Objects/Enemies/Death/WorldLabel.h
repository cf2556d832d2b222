#pragma once
// A short text drawn in world space at its entity (score pop-ups over a dying enemy): centred, `size`
// world units tall, in the UI font, coloured by the renderer's tint ("color"; tweens fade it).
// Nothing is drawn headless or without a font; the text is still kept for inspection.
#include <string>

#include "engine/render/WorldRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace dl {

class WorldLabel : public WorldRenderer {
 public:
  std::string text;
  float size = 0.4f;  // world units, the line height

  ~WorldLabel() override;
  void SetText(std::string t) { text = std::move(t); }
  void draw(Painter& p, const WorldView& view) override;

 protected:
  void onDestroy() override { release(); }

 private:
  void release();
  SDL_Texture* tex_ = nullptr;
  SDL_Renderer* texRenderer_ = nullptr;
  std::string texText_;
  int texPx_ = 0, texW_ = 0, texH_ = 0;
};

}  // namespace dl
