/*
 * Converts the label's world height to pixels, prepares the text texture at that size and draws it
 * centred on the entity.
 */
#include "game/Objects/Enemies/Death/WorldLabel.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera2D.h"

namespace dl {

void WorldLabel::draw(Painter& p, const WorldView& view) {
  if (text.empty()) return;
  Vec3 scale = entity().lossyScale();
  // The absolute value keeps a mirrored entity's height positive: at 50 pixels per unit, size 0.4
  // and y scale -0.5 give 10 px.
  int px = static_cast<int>(std::lround(view.toPixels(size * std::fabs(scale.y))));
  if (px < 4) return;
  if (!texture_.prepare(p, text, px)) return;
  Vec3 pos = entity().position();
  texture_.drawCentred(p, view.toScreen({pos.x, pos.y}), tint, entity().rotation());
}

DL_REGISTER_TYPE(WorldLabel, WorldRenderer) {
  t.field("text", &WorldLabel::text);
  t.field("size", &WorldLabel::size);
  t.method("SetText", &WorldLabel::SetText);
}

}  // namespace dl
