#pragma once
// A character talking to the player: one line at a time (DialogInformationScriptable), typed out letter
// by letter with a talk sound (DialogTextFiller), a tap finishing the typing or moving on
// (DialogController). While a speech bubble shows, the round is held: the clock stops and the in-round
// paused flag is set. StoryController and BasicDialogHandler play fixed lines; TutorialLoadingBarController
// runs a small scripted scene around a fake loading bar.
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"
#include "game/Objects/Tutorials/TutorialTypes.h"

namespace dl {

class AbstractAudioHolder;
class AudioEmitter;
class BoolVariable;
class EventObjectScriptable;
class EventScriptable;
class Image;
class Label;
class PlayerPrefStringVariable;
class RectTransform;
class Slider;
class Sprite;

// One line of dialogue.
class DialogInformationScriptable : public Asset {
 public:
  bool isQuestText = false;  // a quest text (the round runs on) rather than a speech bubble
  std::string speakerName;   // the speaker, shown as is (`name()` is the asset's own name)
  bool isFormatedText = false;
  std::string localizationTag;
  bool insertUsername = false;
  std::string formatArgument;
  PlayerPrefStringVariable* playerName = nullptr;
  Emotion emotion = Emotion::HAPPY;
  bool isSkippable = true;
  EventScriptable* doSomethingEvent = nullptr;  // called when a sequence shows the line
  bool coverScreen = false;

  // The localized text. A formatted line fills its one placeholder with the player's name (or
  // formatArgument): the value is always the argument, never the pattern, so a name holding braces
  // shows as typed.
  std::string Text() const;
  // Calls doSomethingEvent when there is one.
  void DoSomething() const;
};

class DialogTextFiller : public Component {
 public:
  Handle<Label> textMesh;      // default: the Label on the same entity
  Handle<Label> overflowText;  // continues a text that does not fit (may be absent)
  Handle<AudioEmitter> talkEffect;  // default: the emitter on the same entity
  AbstractAudioHolder* talkSoundClip = nullptr;
  bool forceFinish = false;
  bool isTextDoneShowing = false;

  void ShowText(const std::string& text);
  void FinishText() { forceFinish = true; }
  bool IsDoneShowing() const { return isTextDoneShowing; }

  // Visible characters of `text` in `label` that fit its rectangle (all of them when it fits).
  static int charactersThatFit(const Label& label);

 protected:
  void onCreate() override;

 private:
  Routine type(std::string text);
  void talk();
  RoutineHandle typing_;
};

class DialogController : public Component {
 public:
  Handle<Label> nameMesh;
  Handle<DialogTextFiller> text;
  Handle<Label> questTextMesh;
  Handle<Entity> continueText;
  Handle<Entity> emotionParent;
  TemplateRef confusedEmotionTemplate, failEmotionTemplate, happyEmotionTemplate, insaneEmotionTemplate,
      madEmotionTemplate;
  Handle<Entity> questText, bubbleText, panel, interactable;
  CallbackList<> OnClickAction;  // code registrations, heard when a finished line is tapped
  EventScriptable* OnDialogTextNext = nullptr;
  BoolVariable* isTimerActive = nullptr;
  BoolVariable* isPaused = nullptr;
  bool lastTimerState = false;
  AbstractAudioHolder* advanceSound = nullptr;  // played on a tap that moves on
  Handle<AudioEmitter> soundSource;             // default: the emitter on the same entity

  void SetInfo(DialogInformationScriptable* dialog);
  void OnClick();
  DialogInformationScriptable* currentLine() const { return current_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  const TemplateRef& emotionTemplate(Emotion e) const;
  DialogInformationScriptable* current_ = nullptr;
  bool holding_ = false;  // onEnable took the clock; onDisable gives it back
};

// Shows one line when it first runs; OnDialogDone hides the dialog and reports the story done.
class BasicDialogHandler : public Component {
 public:
  Handle<DialogController> dialog;
  DialogInformationScriptable* dialogInfo = nullptr;
  EventScriptable* OnStoryDone = nullptr;
  void OnDialogDone();

 protected:
  void onStart() override;
};

// Shows one line when created.
class SetDialogText : public Component {
 public:
  DialogInformationScriptable* dialogText = nullptr;
  Handle<DialogController> dialogInstance;

 protected:
  void onCreate() override;
};

// Slides the bubble up when enabled.
class MoveDalogueBoxUp : public Component {
 public:
  Handle<RectTransform> dialogueBubble;
  float targetY = 350;
  float duration = 0.5f;

 protected:
  void onEnable() override;
};

// The story intro: a fixed list of lines, one per GoToNextDialog (bound to the dialog's next-line
// channel); after the last, OnStoryIntroDone, once.
class StoryController : public Component {
 public:
  int currentStep = 0;
  BoundEvent<> OnStoryIntroDone;
  std::vector<DialogInformationScriptable*> dialogs;
  Handle<DialogController> dialogController;
  EventObjectScriptable* OnToggleUI = nullptr;

  void GoToNextDialog();
  void OnDone() { OnStoryIntroDone.invoke(); }

 protected:
  void onStart() override;
};

// A scripted scene around a fake loading bar: the first story beat, the bar filling (green from half
// way), "Completed", the code text and the second beat.
class TutorialLoadingBarController : public Component {
 public:
  Handle<Slider> loadingBar;
  Sprite* greenLoadingBarBG = nullptr;
  Sprite* greenLoadingBarFill = nullptr;
  Handle<Image> greenLoadingBarBGImage, greenLoadingBarFillImage;
  float loadingSpeed = 1;  // per second
  Handle<Entity> codeText;
  BoundEvent<> OnDoneLoading, OnSectionDone;
  Handle<Label> loadingPercentage;
  DialogInformationScriptable* storyBeat1 = nullptr;
  DialogInformationScriptable* storyBeat2 = nullptr;
  Handle<DialogController> dialogController;
  bool hasFinishedSection = false;
  Color greenColor{0.24f, 1, 0.54f, 1};  // the bar's tint from half way (the pictures keep it too)

  void StepStory();

 protected:
  void onStart() override;
  void update() override;

 private:
  bool done_ = false;
};

}  // namespace dl
