/*
 * Lays out, draws and hit-tests a UI tree. The entity hierarchy is flattened into flat_ and
 * parts_, parents before children, and kept until the structure version changes; frames_ and
 * fades_ hold the computed state at the same indices. Drawing walks the whole array, while hitTest
 * computes only the candidates and their ancestors through computePath. Both take the root frame
 * from scaleFactor, which depends on the size held by UiScreen. onEnable registers the canvas with
 * UiSystem and the render passes, and onDisable undoes both.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace dl {

// A 1080 x 2400 screen against 1080 x 1920 has ratios 1 and 1.25; at match 0.5 the result is
// exp(ln(1.25) / 2), about 1.118, their geometric mean. Sizes of zero or less would break the
// logarithms, so they give 1.
float Canvas::scaleFor(Vec2 screen, Vec2 ref, float match) {
  if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
  float m = clamp01(match);
  float lw = std::log(screen.x / ref.x), lh = std::log(screen.y / ref.y);
  return std::exp(lw + (lh - lw) * m);
}

Vec2 Canvas::screenSize() const { return {static_cast<float>(UiScreen::width()), static_cast<float>(UiScreen::height())}; }
float Canvas::scaleFactor() const {
  // Asked for every point converted and every walk: two logarithms and an exponential, once per change.
  const Vec2 screen = screenSize();
  // Every input of the scale must be compared here and stored below, or a change to it would leave
  // the old scale in use.
  if (!(screen == scaleScreen_ && referenceResolution == scaleReference_ && matchWidthOrHeight == scaleMatch_ &&
        fitInside == scaleFit_)) {
    scale_ = fitInside && referenceResolution.x > 0 && referenceResolution.y > 0
                 ? std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y)
                 : scaleFor(screen, referenceResolution, matchWidthOrHeight);
    // Written as a negated test so that NaN is caught as well as zero; callers divide by the
    // scale.
    if (!(scale_ > 0)) scale_ = 1;
    scaleFit_ = fitInside;
    scaleScreen_ = screen;
    scaleReference_ = referenceResolution;
    scaleMatch_ = matchWidthOrHeight;
  }
  return scale_;
}

RectF Canvas::rootRect() const {
  float s = scaleFactor();
  Vec2 sz = screenSize();
  return {0, 0, sz.x / s, sz.y / s};
}

// Canvas y grows upwards and screen y downwards, hence the flip. At scale 0.5 on a 960 pixel high
// screen, (100, 200) becomes (50, 860).
Vec2 Canvas::canvasToScreen(Vec2 p) const {
  float s = scaleFactor();
  return {p.x * s, screenSize().y - p.y * s};
}
Vec2 Canvas::screenToCanvas(Vec2 p) const {
  float s = scaleFactor();
  return {p.x / s, (screenSize().y - p.y) / s};
}

// The empty visitor is enough, since computeNode rebuilds the dirty layout groups during the walk.
void Canvas::layoutNow() {
  walk([](const Node&) {});
}

void Canvas::flatten() {
  flat_.clear();
  parts_.clear();
  flattenFrom(entity(), -1);
  flatVersion_ = Entity::structureVersion();
}

// An inactive or destroyed entity drops out with its whole subtree. The node is stored before its
// children are visited, so a parent's index is always lower than its child's, which the single
// forward loop in walk relies on.
void Canvas::flattenFrom(Entity& e, int parent) {
  if (!e.activeSelf() || e.isDestroyed()) return;
  const int index = static_cast<int>(flat_.size());
  // The canvas's own RectTransform is ignored, because its frame is the root rectangle.
  RectTransform* rt = &e == entityPtr() ? nullptr : e.getComponent<RectTransform>();
  // The parts of one entity stay contiguous because they are all added before the recursion;
  // firstPart and partCount depend on that.
  const auto first = static_cast<uint32_t>(parts_.size());
  for (auto& c : e.components()) {
    if (c->isDestroyed()) continue;
    auto* d = componentCast<UiDrawable>(c.get());
    const bool control = componentCast<Selectable>(c.get()) != nullptr;
    if (d || control) parts_.push_back(Part{c.get(), d, control});
  }
  flat_.push_back(FlatNode{&e, parent, rt, e.getComponent<LayoutGroup>() != nullptr, e.getComponent<FadeGroup>() != nullptr,
                           first, static_cast<uint32_t>(parts_.size()) - first});
  for (Entity* ch : e.children()) flattenFrom(*ch, index);
}

namespace {
// Whether a component makes its element catch presses now.
bool catchesPresses(Component& c, UiDrawable* drawable, bool control) {
  if (c.isDestroyed() || !c.enabled()) return false;
  return control || (drawable && drawable->isRaycastTarget());
}
}  // namespace

void Canvas::computePath(size_t i, const Roots& roots) {
  if (computed_[i]) return;
  // Ancestors come first because computeNode reads the parent's frame and fade, and a parent's
  // layout group may still move this element.
  if (flat_[i].parent >= 0) computePath(size_t(flat_[i].parent), roots);
  computeNode(i, roots);
  computed_[i] = 1;
}

Entity* Canvas::hitTest(Vec2 cp) {
  if (walking_) {  // asked from inside a walk (a drawable that hit-tests): visit everything instead
    Entity* hit = nullptr;
    walk([&](const Node& n) {
      if (!n.fade.blocksHits || !n.frame.xform.invertible() || !n.frame.rect.contains(n.frame.xform.inverseApply(cp))) return;
      for (auto& c : n.entity->components())
        if (catchesPresses(*c, componentCast<UiDrawable>(c.get()), componentCast<Selectable>(c.get()) != nullptr)) hit = n.entity;
    });
    return hit;
  }
  refreshFlat();
  const Roots roots = rootsNow();
  const size_t n = flat_.size();
  frames_.resize(n);
  fades_.resize(n);
  // Frames from an earlier pass may be stale, so nothing counts as computed at the start of a hit
  // test.
  computed_.assign(n, 0);
  Entity* hit = nullptr;
  for (size_t i = 0; i < n; ++i) {
    const FlatNode& node = flat_[i];
    bool target = false;
    for (uint32_t k = 0; k < node.partCount && !target; ++k) {
      const Part& part = parts_[node.firstPart + k];
      target = catchesPresses(*part.component, part.drawable, part.control);
    }
    if (!target) continue;
    computePath(i, roots);
    const UiFrame& f = frames_[i];
    // Later in draw order is on top: the last element under the point wins.
    if (fades_[i].blocksHits && f.xform.invertible() && f.rect.contains(f.xform.inverseApply(cp))) hit = node.entity;
  }
  return hit;
}

void Canvas::draw(Painter& p) {
  if (!isActiveAndEnabled()) return;
  // Must come before the walk, whose scale and root rectangle are read from this size.
  UiScreen::setSize(p.width(), p.height());
  walk([&](const Node& n) {
    UiDrawContext ctx;
    ctx.painter = &p;
    ctx.canvas = this;
    ctx.entity = n.entity;
    ctx.rect = n.frame.rect;
    ctx.xform = n.frame.xform;
    ctx.alpha = n.fade.alpha;
    // Skips only this entity's drawables. Its children are still visited, and one whose fade group
    // ignores its parents can be visible.
    if (ctx.alpha <= 0.001f) return;
    for (auto& c : n.entity->components()) {
      if (c->isDestroyed() || !c->enabled()) continue;
      if (auto* d = componentCast<UiDrawable>(c.get())) d->drawUi(ctx);
    }
  });
}

void Canvas::onEnable() {
  engine().system<UiSystem>().add(this);
  // The pass holds a handle instead of a raw pointer and draws nothing once the handle resolves to
  // null. sortingOrder is read here, when the pass is added.
  Handle<Canvas> self(this);
  passId_ = engine().system<RenderPasses>().add(1000 + sortingOrder, [self](Painter& p) {
    if (auto* c = self.get()) c->draw(p);
  });
}

void Canvas::onDisable() {
  engine().system<RenderPasses>().remove(passId_);
  passId_ = 0;
  engine().system<UiSystem>().remove(this);
}

DL_REGISTER_TYPE(Canvas, Component) {
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("fitInside", &Canvas::fitInside);
  t.field("sortingOrder", &Canvas::sortingOrder);
}

// ---------------------------------------------------------------- draw context

float UiDrawContext::scale() const { return canvas ? canvas->scaleFactor() : 1; }
Vec2 UiDrawContext::toScreen(Vec2 local) const {
  Vec2 c = xform.apply(local);
  return canvas ? canvas->canvasToScreen(c) : c;
}
RectF UiDrawContext::screenRectOf(const RectF& r) const {
  // Opposite corners are enough for an unrotated frame; the min and fabs keep the size positive
  // when a negative scale swaps them.
  Vec2 a = toScreen({r.x, r.y + r.h}), b = toScreen({r.x + r.w, r.y});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
RectF UiDrawContext::screenRect() const { return screenRectOf(rect); }

}  // namespace dl
