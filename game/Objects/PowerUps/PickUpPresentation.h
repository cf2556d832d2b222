#pragma once
// How a pick-up shows itself: PickUpTween gives it a springy punch of its size once it has appeared;
// PickUpActionTextPopUp shows what it gave (its amount in a localized text) as a glitching pop-up
// where it was collected (boosters reuse it over the creature, with a fixed amount).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class PickUpController;

class PickUpTween : public Component {
 public:
  float punchAmount = 0.03f;
  float timeToFullBounce = 1;  // seconds
  float delay = 0;             // seconds before the punch (the pick-up's appearing comes first)

 protected:
  void onStart() override;
  void onDestroy() override;
};

class PickUpActionTextPopUp : public Component {
 public:
  Handle<PickUpController> pickUpController;  // the pick-up's (default: on this entity)
  TemplateRef popupPrefab;                    // carries a RandomizeLetterTextController
  std::string localizationString;             // formatted with the amount as {0}
  Color textColor{1, 1, 1, 1};
  float fadeTime = 0.2f;
  float totalTime = 1;
  int amount = 0;  // shown when there is no pick-up (a booster's pop-up over the creature)
  Vec3 offset{0, 0, 0};  // world offset of the pop-up (pop-ups shown together stay apart)

  // Bound at design time (to the pick-up's death); returns the pop-up (nullptr when none was made).
  Entity* ShowPopUp();
  void ShowPopUpBound() { ShowPopUp(); }

 protected:
  void onCreate() override;
};

}  // namespace dl
