#pragma once
// The root of a UI tree: the entity hierarchy below the Canvas entity, drawn in hierarchy order as the
// render pass at order 1000 (+ sortingOrder) and hit-tested by UiSystem.
//
// Scaling: the canvas is designed at a portrait reference resolution (1080 x 1920). The scale factor
// from canvas units to pixels blends, in log space, the width ratio and the height ratio by
// matchWidthOrHeight (0 = match width, 1 = match height, default 0.5):
//   scale = exp(lerp(ln(screenW / refW), ln(screenH / refH), match))
// and the canvas is screen / scale units big. At 540 x 960 (or any portrait 9:16 screen) the scale is
// simply screenW / 1080 whatever the match. With fitInside the whole reference rectangle fits the
// screen instead: scale = min(screenW / refW, screenH / refH) (the world camera's minVisibleHeight
// gives the same fit, so one canvas unit stays one world hundredth on any window shape).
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
  bool fitInside = false;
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
  // Runs for every draw and hit test: the subtree is kept flattened (entities in draw order with their
  // parent's index and the components that shape them) until the hierarchy changes anywhere
  // (Entity::structureVersion), so a walk is one loop over arrays that allocates nothing.
  struct Node {
    Entity* entity;
    UiFrame frame;
    FadeState fade;
  };
  template <typename Visit> void walk(Visit&& visit) {
    // A walk started from inside a visit (a drawable that hit-tests) keeps the outer walk's arrays.
    const bool nested = walking_;
    if (!nested) refreshFlat();
    struct Guard {
      bool& flag;
      bool was;
      ~Guard() { flag = was; }
    } guard{walking_, nested};
    walking_ = true;
    const Roots roots = rootsNow();
    const size_t n = flat_.size();
    frames_.resize(n);
    fades_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      computeNode(i, roots);
      visit(Node{flat_[i].entity, frames_[i], fades_[i]});
    }
  }

  // The topmost element under a canvas point that catches presses (an enabled drawable that is a
  // raycast target, or an enabled control) with no fade group above it that lets hits through. Only
  // the elements that catch presses now, and their ancestors, are laid out for it: a few of the
  // canvas, and the rest cannot change the answer.
  Entity* hitTest(Vec2 canvasPoint);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct FlatNode {
    Entity* entity;
    int parent;         // index in flat_, -1 for the canvas itself
    RectTransform* rect;  // nullptr for the canvas and for entities without one
    bool layout;        // carries a layout group
    bool fadeGroup;     // carries a fade group
    uint32_t firstPart, partCount;  // its drawables and controls, in parts_
  };
  struct Roots {
    UiFrame frame;
    FadeState fade;
  };
  void refreshFlat() {
    if (flatVersion_ != Entity::structureVersion() || flat_.empty() || flat_.front().entity != entityPtr()) flatten();
  }
  Roots rootsNow() const {
    Roots r;
    r.frame.rect = rootRect();
    r.frame.valid = true;
    // Groups above the canvas still count (a canvas may sit inside a faded hierarchy).
    r.fade = entity().parent() ? fadeStateOf(*entity().parent()) : FadeState{};
    return r;
  }
  // The frame and fade state of flat_[i] from its parent's (already computed), laying out its groups.
  void computeNode(size_t i, const Roots& roots) {
    const FlatNode& node = flat_[i];
    Entity& e = *node.entity;
    const UiFrame& parent = node.parent < 0 ? roots.frame : frames_[size_t(node.parent)];
    UiFrame f = parent;
    if (RectTransform* rt = node.rect) {
      f.rect = rt->computeRect(parent.rect);
      const Vec3 s = e.localScale();
      f.xform = UiXform::about(rt->pivotPoint(parent.rect), s.x, s.y, e.localRotation()).then(parent.xform);
    }
    if (node.layout)
      e.forEachComponent<LayoutGroup>([&f](LayoutGroup& g) {
        if (g.enabled()) g.rebuildIfDirty(f);
      });
    FadeState fade = node.parent < 0 ? roots.fade : fades_[size_t(node.parent)];
    if (node.fadeGroup) fade = applyFadeGroup(fade, e);
    frames_[i] = f;
    fades_[i] = fade;
  }
  void computePath(size_t i, const Roots& roots);  // flat_[i] and the ancestors not yet computed
  void flatten();
  void flattenFrom(Entity& e, int parent);
  struct Part {
    Component* component;
    UiDrawable* drawable;  // the component as a drawable, or nullptr
    bool control;          // the component is a Selectable
  };
  std::vector<Part> parts_;
  std::vector<uint8_t> computed_;
  std::vector<FlatNode> flat_;
  std::vector<UiFrame> frames_;
  std::vector<FadeState> fades_;
  uint64_t flatVersion_ = ~uint64_t{0};
  bool walking_ = false;
  int passId_ = 0;
  mutable Vec2 scaleScreen_{-1, -1}, scaleReference_;
  mutable float scaleMatch_ = -1, scale_ = 1;
  mutable bool scaleFit_ = false;
};

}  // namespace dl
