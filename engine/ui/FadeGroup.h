#pragma once
// A group fade for a subtree: the opacity multiplies down the tree (children draw with the product of
// every group above them), a non-interactable group makes every control below it non-interactable, and a
// group that does not block hits lets presses through its elements. A group that ignores its parents
// starts the product afresh. Like common engines, opacity 0 still blocks hits when blocksHits is on.
#include "engine/core/Component.h"
#include "engine/tween/TweenTargets.h"

namespace dl {

class FadeGroup : public Component, public ITweenAlpha {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksHits = true;
  bool ignoreParentGroups = false;

  float tweenAlpha() const override { return alpha; }
  void setTweenAlpha(float a) override { alpha = a; }
};

// The combined effect of the groups on an entity and its ancestors.
struct FadeState {
  float alpha = 1;
  bool interactable = true;
  bool blocksHits = true;
};
FadeState fadeStateOf(const Entity& e);
// Folds one entity's group into the state inherited from its parent.
FadeState applyFadeGroup(FadeState parent, const Entity& e);

}  // namespace dl
