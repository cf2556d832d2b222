#pragma once
// The root of a UI tree: the entity hierarchy below the Canvas entity, drawn in hierarchy order as the
// render pass at order 1000 (+ sortingOrder) and hit-tested by UiSystem.
//
// Scaling: the canvas is designed at a portrait reference resolution (1080 x 1920). The scale factor
// from canvas units to pixels blends, in log space, the width ratio and the height ratio by
// matchWidthOrHeight (0 = match width, 1 = match height, default 0.5):
//   scale = exp(lerp(ln(screenW / refW), ln(screenH / refH), match))
// and the canvas is screen / scale units big. At 540 x 960 (or any portrait 9:16 screen) the scale is
// simply screenW / 1080 whatever the match.
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/render/Painter.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElement.h"

namespace dl {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher draws later (on top) and is hit first

  float scaleFactor() const;
  static float scaleFor(Vec2 screen, Vec2 reference, float match);
  Vec2 screenSize() const;  // pixels
  RectF rootRect() const;   // (0, 0, screen / scale)
  Vec2 canvasToScreen(Vec2 canvasPoint) const;
  Vec2 screenToCanvas(Vec2 screenPoint) const;

  // Rebuilds the layout groups that need it (parents before children). Drawing and hit-testing do it.
  void layoutNow();
  void draw(Painter& p);

  // Visits the active subtree in draw order with each entity's frame and fade state, rebuilding the
  // layout groups that need it on the way (a group places its children before they are visited).
  // Runs for every draw and hit test, so it is one pass, inlined, and allocates nothing.
  struct Node {
    Entity* entity;
    UiFrame frame;
    FadeState fade;
  };
  template <typename Visit> void walk(Visit&& visit) {
    UiFrame root;
    root.rect = rootRect();
    root.valid = true;
    // Groups above the canvas still count (a canvas may sit inside a faded hierarchy).
    FadeState above = entity().parent() ? fadeStateOf(*entity().parent()) : FadeState{};
    walkFrom(entity(), root, above, visit);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  template <typename Visit> void walkFrom(Entity& e, const UiFrame& parent, FadeState fade, Visit& visit) {
    if (!e.activeSelf() || e.isDestroyed()) return;
    UiFrame f = parent;
    if (&e != entityPtr()) {
      if (auto* rt = e.getComponent<RectTransform>()) {
        f.rect = rt->computeRect(parent.rect);
        Vec3 s = e.localScale();
        f.xform = UiXform::about(rt->pivotPoint(parent.rect), s.x, s.y, e.localRotation()).then(parent.xform);
      }
    }
    if (e.getComponent<LayoutGroup>())
      e.forEachComponent<LayoutGroup>([&f](LayoutGroup& g) {
        if (g.enabled()) g.rebuildIfDirty(f);
      });
    fade = applyFadeGroup(fade, e);
    visit(Node{&e, f, fade});
    const auto& kids = e.children();
    for (size_t i = 0; i < kids.size(); ++i) walkFrom(*kids[i], f, fade, visit);
  }
  int passId_ = 0;
  mutable Vec2 scaleScreen_{-1, -1}, scaleReference_;
  mutable float scaleMatch_ = -1, scale_ = 1;
};

}  // namespace dl
