#pragma once
// A vector shape in world space: circle, rectangle, rounded rectangle, polygon, arc, star or triangle,
// filled, outlined and haloed, placed by its entity's transform.
#include "engine/render/ShapeDesc.h"
#include "engine/render/WorldRenderer.h"

namespace dl {

class ShapeRenderer : public WorldRenderer, public ShapeDesc {
 public:
  void draw(Painter& p, const WorldView& view) override;

  // Bindable.
  void SetRadius(float r) { radius = r; }
  void SetGlow(float spread) { glowSpread = spread; }
  void SetArc(Vec3 fromToWidth) { arcFrom = fromToWidth.x; arcTo = fromToWidth.y; if (fromToWidth.z > 0) arcWidth = fromToWidth.z; }
};

}  // namespace dl
