#pragma once
// What the canvas draws and hit-tests. Components that draw themselves (images, labels, the caret of a
// text field) implement UiDrawable; the canvas calls them in hierarchy order with the frame of their
// entity.
#include "engine/core/Math.h"
#include "engine/render/Painter.h"
#include "engine/ui/UiTypes.h"

namespace dl {

class Canvas;
class Entity;

struct UiDrawContext {
  Painter* painter = nullptr;
  const Canvas* canvas = nullptr;
  Entity* entity = nullptr;
  RectF rect;       // the entity's rectangle, canvas units
  UiXform xform;    // rect's frame -> canvas units
  float alpha = 1;  // product of the fade groups above (and on) the entity

  float scale() const;               // canvas units -> pixels (without the entity's own scale)
  Vec2 toScreen(Vec2 local) const;   // a point of rect's frame -> window pixels
  // The rectangle in pixels when it is not rotated (scale is allowed).
  RectF screenRect() const;
  RectF screenRectOf(const RectF& localRect) const;
};

class UiDrawable {
 public:
  virtual ~UiDrawable() = default;
  virtual void drawUi(const UiDrawContext& ctx) = 0;
  // Whether a press on this element's rectangle is caught by it.
  virtual bool isRaycastTarget() const { return false; }
};

}  // namespace dl
