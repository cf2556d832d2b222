#pragma once
// Layout groups place their active children that have a RectTransform: in a row, in a column, or in a
// grid, inside the group's rectangle less its padding. They rebuild when something they depend on
// changed (their size, the children, the children's sizes) — checked before every draw and hit test —
// or at once with rebuild(). Children are anchored to the group's top-left corner.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Painter.h"
#include "engine/ui/UiTypes.h"

namespace dl {

class RectTransform;
struct UiFrame;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  static std::vector<RecordField<RectOffset>> fields();
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAlignment childAlignment = TextAlignment::TopLeft;

  void rebuild();
  void rebuild(const UiFrame& own);  // own: this entity's frame, when the caller has it
  void setDirty() { dirty_ = true; }
  void rebuildIfDirty();
  void rebuildIfDirty(const UiFrame& own);

 protected:
  std::vector<RectTransform*> layoutChildren() const;
  // Places children inside `inner` (the group's rectangle less padding, canvas units).
  virtual void arrange(const RectF& own, const RectF& inner, const std::vector<RectTransform*>& children) = 0;
  static void place(RectTransform& child, const RectF& own, float xFromLeft, float yFromTop, float w, float h);

 private:
  struct ChildSnapshot {
    const Entity* entity;
    bool active, hasRect;
    Vec2 size, pivot;
  };
  struct Snapshot {
    float w = 0, h = 0;
    std::vector<ChildSnapshot> children;
  };
  void takeSnapshot(const RectF& own);
  bool changedSince(const RectF& own) const;
  Snapshot snapshot_;
  bool dirty_ = true;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

 protected:
  void arrangeAxis(const RectF& own, const RectF& inner, const std::vector<RectTransform*>& children, bool vertical);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  void arrange(const RectF& own, const RectF& inner, const std::vector<RectTransform*>& c) override { arrangeAxis(own, inner, c, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  void arrange(const RectF& own, const RectF& inner, const std::vector<RectTransform*>& c) override { arrangeAxis(own, inner, c, true); }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  int columnsFor(int childCount, float innerWidth) const;

 protected:
  void arrange(const RectF& own, const RectF& inner, const std::vector<RectTransform*>& children) override;
};

}  // namespace dl
