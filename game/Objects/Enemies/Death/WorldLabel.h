#pragma once
// A short text drawn in world space at its entity (score pop-ups over a dying enemy): centred, `size`
// world units tall, in the UI font, coloured by the renderer's tint ("color"; tweens fade it).
// Nothing is drawn headless or without a font; the text is still kept for inspection.
#include <string>

#include "engine/render/WorldRenderer.h"
#include "engine/ui/TextTexture.h"

namespace dl {

class WorldLabel : public WorldRenderer {
 public:
  std::string text;
  float size = 0.4f;  // world units, the line height

  void SetText(std::string t) { text = std::move(t); }
  void draw(Painter& p, const WorldView& view) override;

 protected:
  void onDestroy() override { texture_.release(); }

 private:
  TextTexture texture_;
};

}  // namespace dl
