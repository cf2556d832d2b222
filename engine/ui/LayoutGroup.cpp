/*
 * Works out where a group's children go and writes the result into their RectTransforms.
 * rebuildIfDirty compares the group with the snapshot of the last rebuild; on a difference,
 * rebuild takes the padding off the rectangle, collects the children, lets the subclass's arrange
 * compute the cells and has place store each one. Distances passed to place run right and down
 * from the group's top-left corner, while rectangles have y pointing up.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace dl {

std::vector<RecordField<RectOffset>> RectOffset::fields() {
  return {RecordField<RectOffset>::make("left", &RectOffset::left), RecordField<RectOffset>::make("right", &RectOffset::right),
          RecordField<RectOffset>::make("top", &RectOffset::top), RecordField<RectOffset>::make("bottom", &RectOffset::bottom)};
}

// Keeps the order of the entity's children, which becomes the order in the layout; a skipped child
// leaves no gap.
std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
  std::vector<RectTransform*> out;
  for (auto* ch : entity().children())
    if (ch->activeSelf() && !ch->isDestroyed())
      if (auto* rt = ch->getComponent<RectTransform>()) out.push_back(rt);
  return out;
}

// What a layout depends on, kept from the last rebuild and compared in place on every walk (exact, and
// without allocating): the group's size and each child's identity, activity, size and pivot.
void LayoutGroup::takeSnapshot(const RectF& own) {
  snapshot_.w = own.w;
  snapshot_.h = own.h;
  snapshot_.children.clear();
  // Records every child, even those the layout skips, so that switching one on or giving it a
  // RectTransform counts as a change.
  for (const Entity* ch : entity().children()) {
    ChildSnapshot c{ch, ch->activeSelf(), false, {}, {}};
    if (auto* rt = ch->getComponent<RectTransform>()) {
      c.hasRect = true;
      c.size = rt->sizeDelta;
      c.pivot = rt->pivot;
    }
    snapshot_.children.push_back(c);
  }
  dirty_ = false;
}

// Padding, spacing, alignment and the children's positions are not compared. Code that changes
// those needs setDirty() or rebuild() to see the effect.
bool LayoutGroup::changedSince(const RectF& own) const {
  if (dirty_ || own.w != snapshot_.w || own.h != snapshot_.h) return true;
  const auto& kids = entity().children();
  if (kids.size() != snapshot_.children.size()) return true;
  for (size_t i = 0; i < kids.size(); ++i) {
    const ChildSnapshot& c = snapshot_.children[i];
    const Entity* ch = kids[i];
    // Comparing by index also catches children that swapped places.
    if (ch != c.entity || ch->activeSelf() != c.active) return true;
    auto* rt = ch->getComponent<RectTransform>();
    if ((rt != nullptr) != c.hasRect) return true;
    if (rt && (!(rt->sizeDelta == c.size) || !(rt->pivot == c.pivot))) return true;
  }
  return false;
}

void LayoutGroup::rebuild() { rebuild(uiFrameOf(entity())); }

void LayoutGroup::rebuild(const UiFrame& f) {
  // Without a valid frame there is no rectangle to fill; dirty_ is left as it was, so a pending
  // rebuild waits.
  if (!f.valid) return;
  RectF inner{f.rect.x + padding.left, f.rect.y + padding.bottom, f.rect.w - padding.left - padding.right,
              f.rect.h - padding.top - padding.bottom};
  arrange(f.rect, inner, layoutChildren());
  // Must come after arrange: placing a child writes its sizeDelta, and an earlier snapshot would
  // make the next check see a change.
  takeSnapshot(f.rect);
}

void LayoutGroup::rebuildIfDirty() { rebuildIfDirty(uiFrameOf(entity())); }

void LayoutGroup::rebuildIfDirty(const UiFrame& own) {
  if (changedSince(own.rect)) rebuild(own);
}

void LayoutGroup::place(RectTransform& c, const RectF& own, float x, float y, float w, float h) {
  (void)own;
  // With both anchors on the top-left corner, sizeDelta is the size itself and the position is the
  // pivot's offset from that corner. A 100 by 40 child at x 20, y 10 with its pivot in the centre
  // gets (70, -30).
  c.anchorMin = {0, 1};
  c.anchorMax = {0, 1};
  c.sizeDelta = {w, h};
  c.anchoredPosition = {x + w * c.pivot.x, -y - h * (1 - c.pivot.y)};
}

void HorizontalOrVerticalLayoutGroup::arrangeAxis(const RectF& own, const RectF& inner, const std::vector<RectTransform*>& cs,
                                                  bool vertical) {
  if (cs.empty()) return;
  size_t n = cs.size();
  float mainAvail = vertical ? inner.h : inner.w;
  float crossAvail = vertical ? inner.w : inner.h;
  bool controlMain = vertical ? controlChildHeight : controlChildWidth;
  bool controlCross = vertical ? controlChildWidth : controlChildHeight;
  bool expandMain = vertical ? childForceExpandHeight : childForceExpandWidth;
  std::vector<float> mainSize(n), crossSize(n);
  float total = spacing * static_cast<float>(n - 1);
  for (size_t i = 0; i < n; ++i) {
    Vec2 s = cs[i]->size();
    mainSize[i] = vertical ? s.y : s.x;
    crossSize[i] = controlCross ? crossAvail : (vertical ? s.x : s.y);
    // Children are resized along the main axis only with control and expand both on. They then
    // share what the gaps leave: 320 wide with 3 children and spacing 10 gives (320 - 20) / 3 =
    // 100 each.
    if (controlMain && expandMain) mainSize[i] = std::max(0.0f, (mainAvail - spacing * static_cast<float>(n - 1)) / static_cast<float>(n));
    total += mainSize[i];
  }
  float mainAlign = vertical ? alignYDown(childAlignment) : alignX(childAlignment);
  float crossAlign = vertical ? alignX(childAlignment) : alignYDown(childAlignment);
  float pos = (mainAvail - total) * mainAlign;
  float left = inner.x - own.x, top = (own.y + own.h) - (inner.y + inner.h);
  for (size_t i = 0; i < n; ++i) {
    float cross = (crossAvail - crossSize[i]) * crossAlign;
    if (vertical) place(*cs[i], own, left + cross, top + pos, crossSize[i], mainSize[i]);
    else place(*cs[i], own, left + pos, top + cross, mainSize[i], crossSize[i]);
    pos += mainSize[i] + spacing;
  }
}

int GridLayoutGroup::columnsFor(int n, float innerW) const {
  int cnt = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount: return cnt;
    // Rounds up: 7 children in 2 rows give (7 + 1) / 2 = 4 columns.
    case GridConstraint::FixedRowCount: return std::max(1, (n + cnt - 1) / cnt);
    case GridConstraint::Flexible:
    default:
      // A row of k cells has k - 1 gaps, so one spacing is added before dividing: (320 + 10) / 110
      // = 3 cells of 100. The 0.001 keeps an exact fit from losing a column to rounding, and the
      // divisor is held at 1 or more to avoid dividing by zero.
      return std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 0.001f) / std::max(1.0f, cellSize.x + spacing.x))));
  }
}

void GridLayoutGroup::arrange(const RectF& own, const RectF& inner, const std::vector<RectTransform*>& cs) {
  int n = static_cast<int>(cs.size());
  if (n == 0) return;
  // Columns beyond the child count are dropped, so a single short row is aligned by the cells it
  // really has.
  int cols = std::min(columnsFor(n, inner.w), n);
  int rows = (n + cols - 1) / cols;
  float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  float x0 = (inner.x - own.x) + (inner.w - blockW) * alignX(childAlignment);
  float y0 = ((own.y + own.h) - (inner.y + inner.h)) + (inner.h - blockH) * alignYDown(childAlignment);
  for (int i = 0; i < n; ++i) {
    // Fills row by row from the top; a partly filled last row keeps to the columns above it.
    int c = i % cols, r = i / cols;
    place(*cs[i], own, x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

DL_ENUM(GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount");

DL_REGISTER_ABSTRACT(LayoutGroup, Component) {
  t.field("padding", &LayoutGroup::padding);
  t.field("childAlignment", &LayoutGroup::childAlignment);
  // rebuild is overloaded; the cast picks the version without arguments.
  t.method("Rebuild", static_cast<void (LayoutGroup::*)()>(&LayoutGroup::rebuild));
}
DL_REGISTER_ABSTRACT(HorizontalOrVerticalLayoutGroup, LayoutGroup) {
  t.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  t.field("controlChildWidth", &HorizontalOrVerticalLayoutGroup::controlChildWidth);
  t.field("controlChildHeight", &HorizontalOrVerticalLayoutGroup::controlChildHeight);
  t.field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  t.field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}
DL_REGISTER_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}
DL_REGISTER_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}
DL_REGISTER_TYPE(GridLayoutGroup, LayoutGroup) {
  t.field("cellSize", &GridLayoutGroup::cellSize);
  t.field("spacing", &GridLayoutGroup::spacing);
  t.field("constraint", &GridLayoutGroup::constraint);
  t.field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace dl
