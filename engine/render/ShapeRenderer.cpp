/*
 * Registers the shape's fields and bindable methods, and draws by handing the component itself to
 * drawShape() as the description, with its entity's transform and tint.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

DL_REGISTER_TYPE(ShapeRenderer, WorldRenderer) {
  describeShapeFields(t);
  t.method("SetRadius", &ShapeRenderer::SetRadius);
  t.method("SetGlow", &ShapeRenderer::SetGlow);
  t.method("SetArc", &ShapeRenderer::SetArc);
}

void ShapeRenderer::draw(Painter& p, const WorldView& view) { drawShape(p, view, *this, Xform::of(entity()), tint); }

}  // namespace dl
