/*
 * Plays the size bounce of a pick-up and spawns the text that tells what it gave. The bounce is
 * handed to the shared TweenEngine under the component's own lifetime, which is also the key that
 * ends it on destruction. The text takes its number from the pick-up's controller, or from the
 * component's own amount without one, and is shown on a fresh copy of a template.
 */
#include "game/Objects/PowerUps/PickUpPresentation.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "engine/tween/TweenEngine.h"
#include "game/HelperScripts/Presentation/PresentationServices.h"
#include "game/HelperScripts/Presentation/TextGlitch.h"
#include "game/Objects/PowerUps/PickUpController.h"

namespace dl {

void PickUpTween::onStart() {
  const float k = punchAmount;
  // The target must match the one onDestroy kills by; the id is the same for every pick-up and
  // could not tell them apart.
  engine()
      .system<TweenEngine>()
      .punchScale(tweenTransformOf(entity()), Vec3{k, k, k}, timeToFullBounce, 10, 1)
      .setDelay(delay)
      .setId("BounceTween")
      .setTarget(lifetime());
}

void PickUpTween::onDestroy() {
  // Its own bounce only: the other pick-ups on the field keep theirs.
  engine().system<TweenEngine>().killByTarget(lifetime());
}

void PickUpActionTextPopUp::onCreate() {
  // A controller already bound stays; the lookup may still find none, which ShowPopUp allows for.
  if (!pickUpController.get()) pickUpController.reset(getComponent<PickUpController>());
}

Entity* PickUpActionTextPopUp::ShowPopUp() {
  const int shown = pickUpController.get() ? pickUpController->GetAmount() : amount;
  Vec3 at = entity().position() + offset;
  Entity* copy = instantiate(popupPrefab, at, 0, nullptr, entity().scene());
  auto* text = copy ? copy->getComponentInChildren<RandomizeLetterTextController>() : nullptr;
  // A copy without the text component is removed again, so a bad template leaves no stray entity
  // in the scene.
  if (!text) {
    log::error("{}: the pop-up template gives no RandomizeLetterTextController", entity().path());
    if (copy) copy->destroy();
    return nullptr;
  }
  text->ShowText(localization(engine()).format(localizationString, shown), textColor, fadeTime, totalTime);
  return copy;
}

DL_REGISTER_TYPE(PickUpTween, Component) {
  t.field("punchAmount", &PickUpTween::punchAmount);
  t.field("timeToFullBounce", &PickUpTween::timeToFullBounce);
  t.field("delay", &PickUpTween::delay);
}

DL_REGISTER_TYPE(PickUpActionTextPopUp, Component) {
  t.field("pickUpController", &PickUpActionTextPopUp::pickUpController);
  t.field("popupPrefab", &PickUpActionTextPopUp::popupPrefab);
  t.field("localizationString", &PickUpActionTextPopUp::localizationString);
  t.field("textColor", &PickUpActionTextPopUp::textColor);
  t.field("fadeTime", &PickUpActionTextPopUp::fadeTime);
  t.field("totalTime", &PickUpActionTextPopUp::totalTime);
  t.field("amount", &PickUpActionTextPopUp::amount);
  t.field("offset", &PickUpActionTextPopUp::offset);
  // The void wrapper is bound here, as ShowPopUp itself returns an entity.
  t.method("ShowPopUp", &PickUpActionTextPopUp::ShowPopUpBound);
}

}  // namespace dl
