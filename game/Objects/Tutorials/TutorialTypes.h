#pragma once
// The kinds shared by the tutorial sequencer, the dialogue and the feature tutorials.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class Entity;

enum class eTutorialStep : int32_t { Text = 0, Wait = 1, Event = 2, Show = 3, Activate = 4 };
enum class eUIElement : int32_t { Lives = 0, Undo = 1, Stamina = 2, Enemies = 3, Start = 4, Timer = 5, Everything = 6 };
enum class Emotion : int32_t { CONFUSED = 0, HAPPY = 1, FAIL = 2, MAD = 3, INSANE = 4 };

// One step of the scripted tutorial level.
struct TutorialTextInformation {
  std::string text;         // shown as is
  int positionIndex = 0;    // which anchor of the controller's messagePositions
  bool showBackgroundPanel = true;
  eTutorialStep tutorialStep = eTutorialStep::Text;
  eUIElement elementToShow = eUIElement::Lives;
  float waitTime = 0;       // seconds, for Wait
  int eventId = 0;          // for Event
  Handle<Entity> activationObject;  // for Activate
  static std::vector<RecordField<TutorialTextInformation>> fields() {
    using R = RecordField<TutorialTextInformation>;
    return {R::make("text", &TutorialTextInformation::text),
            R::make("positionIndex", &TutorialTextInformation::positionIndex),
            R::make("showBackgroundPanel", &TutorialTextInformation::showBackgroundPanel),
            R::make("tutorialStep", &TutorialTextInformation::tutorialStep),
            R::make("elementToShow", &TutorialTextInformation::elementToShow),
            R::make("waitTime", &TutorialTextInformation::waitTime),
            R::make("eventId", &TutorialTextInformation::eventId),
            R::make("activationObject", &TutorialTextInformation::activationObject)};
  }
};

}  // namespace dl
