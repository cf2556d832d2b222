/*
 * Shows dialog lines and steps tutorial stories through them. A handler passes a line asset to
 * DialogController::SetInfo, which chooses the quest or bubble view, resolves the text and lets
 * DialogTextFiller type it one character per frame. A tap either finishes the typing or, once the
 * line is complete, announces that the next line is wanted; StoryController's step method then
 * shows that line and fires its event. The controller also shares the round timer and pause flags
 * with the rest of the game, changing them while a dialog is up. The loading bar drives the same
 * controller with two lines.
 */
#include "game/Objects/Tutorials/Dialogue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLayout.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Presentation/Audio.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Tutorials/TutorialSequencer.h"

namespace dl {

DL_ENUM(Emotion, "CONFUSED", "HAPPY", "FAIL", "MAD", "INSANE");

// ------------------------------------------------------------------ DialogInformationScriptable

std::string DialogInformationScriptable::Text() const {
  // Without a running engine there is no localization, so the raw tag is returned. insertUsername
  // has an effect only on formatted lines: the player's name then replaces formatArgument, which
  // remains the fallback when no playerName value is assigned.
  Engine* e = Engine::currentOrNull();
  if (!e) return localizationTag;
  Localization& loc = localization(*e);
  if (!isFormatedText) return loc.text(localizationTag);
  std::string argument = formatArgument;
  if (insertUsername) {
    if (playerName) argument = playerName->LatestValue();
    else log::warn("Dialog line {} inserts the player's name but has no playerName value", this->name());
  }
  return loc.format(localizationTag, std::vector<std::string>{argument});
}

void DialogInformationScriptable::DoSomething() const {
  if (doSomethingEvent) doSomethingEvent->Call();
}

// ------------------------------------------------------------------ DialogTextFiller

void DialogTextFiller::onCreate() {
  // Fills only handles that are still empty, so it keeps references set in data and can be called
  // repeatedly, as ShowText does.
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
  if (!talkEffect.get()) talkEffect.reset(getComponent<AudioEmitter>());
}

// Returns how many characters are in the lines that fit the label's height. Take a box 100 high
// with lines of 30 and a layout of 120: floor(100.5 / 30) gives 3 lines, and if the last run of
// the third line starts at index 40 with 12 characters, the result is 52. The extra 0.5 absorbs
// rounding in the measured height. At least one line is counted, even in a box lower than a line,
// and without a rect or line height the whole text counts as fitting.
int DialogTextFiller::charactersThatFit(const Label& label) {
  TextLayoutResult lay = label.layout();
  auto* rt = label.getComponent<RectTransform>();
  if (!rt || lay.lineHeight <= 0) return lay.characterCount;
  const float height = rt->rect().h;
  if (lay.height <= height + 0.5f) return lay.characterCount;
  int lines = std::max(1, static_cast<int>(std::floor((height + 0.5f) / lay.lineHeight)));
  int fit = 0;
  for (int i = 0; i < lines && i < static_cast<int>(lay.lines.size()); ++i)
    for (const TextRun& r : lay.lines[i].runs) fit = std::max(fit, r.firstIndex + r.count);
  return std::min(fit, lay.characterCount);
}

// Called once per typed character, so the clip restarts with each one. A switched-off emitter or a
// missing clip just makes the typing silent.
void DialogTextFiller::talk() {
  AudioEmitter* a = talkEffect.get();
  if (a && talkSoundClip && talkSoundClip->IsValid() && a->isActiveAndEnabled())
    a->playOneShot(talkSoundClip->GetAudioClip(), talkSoundClip->GetVolume());
}

void DialogTextFiller::ShowText(const std::string& text) {
  // An earlier line may still be typing; left running, it would keep changing the visible count of
  // the same labels.
  if (typing_.isRunning()) stopRoutine(typing_);
  onCreate();  // a dialog switched on in this very call may not have been created yet
  Label* l = textMesh.get();
  if (!l) {
    log::warn("DialogTextFiller on {} has no text element", entityName());
    // Marked as done so that nothing waits for typing that can't take place.
    isTextDoneShowing = true;
    return;
  }
  if (!isActiveAndEnabled()) {  // nothing can type while switched off: the whole line at once
    l->text = text;
    l->maxVisibleCharacters = -1;
    if (Label* o = overflowText.get()) o->text.clear();
    forceFinish = false;
    isTextDoneShowing = true;
    return;
  }
  typing_ = startRoutine(type(text));
}

// Takes the text by value because the routine outlives the call that started it, and a reference
// could dangle after the first wait. For the same reason the labels are fetched again from their
// handles after each wait instead of using l and o, as they may have been destroyed in between.
Routine DialogTextFiller::type(std::string text) {
  Label* l = textMesh.get();
  Label* o = overflowText.get();
  l->text = text;
  l->maxVisibleCharacters = 0;
  if (o) {
    o->text.clear();
    o->maxVisibleCharacters = 0;
  }
  // Both flags are reset before the first wait, so a finish request meant for the previous line
  // can't cut this one short.
  forceFinish = false;
  isTextDoneShowing = false;
  const int length = l->characterCount();
  // Without an overflow element the line is treated as fitting, so the branch below can rely on o
  // being set.
  const int fit = o ? charactersThatFit(*l) : length;
  if (fit < length) {
    // The part that does not fit continues in the second element.
    std::string rest;
    std::vector<StyledChar> chars = parseMarkup(text);
    int visible = 0;
    // Line breaks don't count as visible characters and are carried over only once the first part
    // is full. With fit at 3, "ab\ncdef" puts a, b and c in the first element, drops the break
    // from the rest and leaves "def". Only the characters are copied, without their markup.
    for (const StyledChar& c : chars) {
      if (c.utf8 == "\n") { if (visible >= fit) rest += c.utf8; continue; }
      if (visible++ >= fit) rest += c.utf8;
    }
    o->text = rest;
    bool forced = false;
    // Typing advances one character per frame, so its speed follows the frame rate: 60 characters
    // take 60 frames.
    for (int i = 1; i <= fit; ++i) {
      if (forceFinish) { forced = true; break; }
      if (Label* x = textMesh.get()) x->maxVisibleCharacters = i;
      talk();
      co_await NextFrame{};
    }
    // Starts only when the first part ran to its end; a forced finish skips this loop completely.
    for (int j = 1; !forced && j <= length - fit; ++j) {
      if (forceFinish) { forced = true; break; }
      if (Label* x = overflowText.get()) x->maxVisibleCharacters = j;
      talk();
      co_await NextFrame{};
    }
    // forceFinish is tested again because it may have been raised during the very last wait, after
    // the loops' own checks. A limit of -1 shows everything.
    if (forced || forceFinish) {
      if (Label* x = overflowText.get()) x->maxVisibleCharacters = -1;
    }
    // The first element still holds the whole text, so its limit stays at fit even after a forced
    // finish. Lifting it would show the tail twice, here and in the overflow element.
    if (Label* x = textMesh.get()) x->maxVisibleCharacters = fit;
  } else {
    // An empty line makes no pass through this loop and is done without waiting a frame.
    for (int i = 1; i <= length; ++i) {
      if (forceFinish) break;
      if (Label* x = textMesh.get()) x->maxVisibleCharacters = i;
      talk();
      co_await NextFrame{};
    }
    if (Label* x = textMesh.get()) x->maxVisibleCharacters = -1;
  }
  // The request is used up here, and the line is reported as done only after the final visible
  // counts are set.
  forceFinish = false;
  isTextDoneShowing = true;
}

// ------------------------------------------------------------------ DialogController

void DialogController::onEnable() {
  if (!soundSource.get()) soundSource.reset(getComponent<AudioEmitter>());
  // While the dialog is up the round clock is held; disabling gives back what it was.
  if (isTimerActive) {
    // The old value must be read before it is overwritten. holding_ records that lastTimerState is
    // valid, so onDisable restores it only after a matching onEnable.
    lastTimerState = isTimerActive->value;
    isTimerActive->SetValue(false);
    holding_ = true;
  }
}

void DialogController::onDisable() {
  if (isTimerActive && holding_) isTimerActive->SetValue(lastTimerState);
  holding_ = false;
  // Pause is always cleared when the dialog goes away, whether or not the last line had set it.
  if (isPaused) isPaused->SetValue(false);
}

// Returns a reference to a member, valid as long as this controller lives. HAPPY and values
// outside the listed ones end up at the happy template.
const TemplateRef& DialogController::emotionTemplate(Emotion e) const {
  switch (e) {
    case Emotion::CONFUSED: return confusedEmotionTemplate;
    case Emotion::FAIL: return failEmotionTemplate;
    case Emotion::MAD: return madEmotionTemplate;
    case Emotion::INSANE: return insaneEmotionTemplate;
    case Emotion::HAPPY: break;
  }
  return happyEmotionTemplate;
}

// Switches the dialog over to a new line; null leaves the current one in place. A quest line
// clears the pause flag and shows the quest view, while a bubble line sets the flag and shows the
// bubble.
void DialogController::SetInfo(DialogInformationScriptable* dialog) {
  if (!dialog) return;
  current_ = dialog;
  if (dialog->isQuestText) {
    if (isPaused) isPaused->SetValue(false);
    if (Entity* q = questText.get()) q->setActive(true);
    if (Entity* b = bubbleText.get()) b->setActive(false);
  } else {
    if (Entity* q = questText.get()) q->setActive(false);
    // The bubble is switched on before ShowText below, because a filler that is inactive skips the
    // typing and shows the line at once.
    if (Entity* b = bubbleText.get()) b->setActive(true);
    if (isPaused) isPaused->SetValue(true);
  }
  const std::string line = dialog->Text();
  if (Label* n = nameMesh.get()) n->SetText(dialog->speakerName);
  if (DialogTextFiller* f = text.get()) f->ShowText(line);
  if (Label* q = questTextMesh.get()) q->SetText(line);
  if (Entity* parent = emotionParent.get()) {
    // Removes the previous line's emotion before adding the new one. The copy keeps the loop valid
    // while children are being destroyed, and an emotion without a template leaves the spot empty.
    for (Entity* c : std::vector<Entity*>(parent->children())) c->destroy();
    const TemplateRef& t = emotionTemplate(dialog->emotion);
    if (t.valid()) instantiate(t, parent->position(), 0, parent);
  }
  if (Entity* c = continueText.get()) c->setActive(dialog->isSkippable);
  if (Entity* i = interactable.get()) i->setActive(dialog->isSkippable);
  if (Entity* p = panel.get()) p->setActive(dialog->coverScreen);
}

// While the line is typing, a tap only completes it; the next tap plays the sound and notifies the
// listeners. This method doesn't pick the next line itself, it leaves that to whoever listens to
// the two events. Without a text filler there is nothing to finish, so the first tap already
// advances.
void DialogController::OnClick() {
  DialogTextFiller* f = text.get();
  if (!f || f->IsDoneShowing()) {
    if (AudioEmitter* a = soundSource.get(); a && advanceSound && advanceSound->IsValid() && a->isActiveAndEnabled())
      a->playOneShot(advanceSound->GetAudioClip(), advanceSound->GetVolume());
    OnClickAction.invoke();
    if (OnDialogTextNext) OnDialogTextNext->Call();
  } else {
    f->FinishText();
  }
}

// ------------------------------------------------------------------ one-line handlers

void BasicDialogHandler::onStart() {
  if (DialogController* d = dialog.get()) d->SetInfo(dialogInfo);
  else log::warn("BasicDialogHandler on {} has no dialog", entityName());
}

// Switching the dialog's entity off comes first, so listeners of OnStoryDone find it already
// hidden.
void BasicDialogHandler::OnDialogDone() {
  if (DialogController* d = dialog.get()) d->entity().setActive(false);
  if (OnStoryDone) OnStoryDone->Call();
}

void SetDialogText::onCreate() {
  if (DialogController* d = dialogInstance.get()) d->SetInfo(dialogText);
}

// Runs on each enable and moves only the y position, from wherever the bubble is at that moment.
// The lambdas hold a plain pointer to the rect, so the tween is tied to the rect's lifetime and
// not to this component's.
void MoveDalogueBoxUp::onEnable() {
  RectTransform* rt = dialogueBubble.get();
  if (!rt) return;
  Engine::current()
      .system<TweenEngine>()
      .to([rt] { return rt->anchoredPosition.y; }, [rt](float y) { rt->anchoredPosition.y = y; }, targetY, duration)
      .setTarget(rt->lifetime());
}

// ------------------------------------------------------------------ StoryController

void StoryController::onStart() {
  if (OnToggleUI) OnToggleUI->Call(std::any{true});
  if (UITutorialShower* s = UITutorialShower::instance()) {
    // Hiding comes first; in the opposite order the pause button could be hidden again along with
    // the rest.
    s->HideEverything();
    s->ShowPauseButton();
  }
  GoToNextDialog();
}

// Shows the line at currentStep and moves on. With two lines, the calls at steps 0 and 1 show
// them, the call at step 2 ends the story and leaves the step at 3, and further calls do nothing.
// onStart makes the first call, so an empty list ends the story immediately. A null entry shows
// nothing but still uses up a step.
void StoryController::GoToNextDialog() {
  const int count = static_cast<int>(dialogs.size());
  if (currentStep < count) {
    DialogInformationScriptable* line = dialogs[static_cast<size_t>(currentStep)];
    if (DialogController* d = dialogController.get()) d->SetInfo(line);
    if (line) line->DoSomething();
  } else if (currentStep == count) {
    // Only the first call past the last line ends the story; later taps find it over.
    OnDone();
  }
  if (currentStep <= count) ++currentStep;
}

// ------------------------------------------------------------------ TutorialLoadingBarController

void TutorialLoadingBarController::onStart() {
  if (DialogController* d = dialogController.get()) d->SetInfo(storyBeat1);
  if (storyBeat1) storyBeat1->DoSomething();
}

// Advances the bar by loadingSpeed units per second, capped at its maximum; from 0 at speed 20 it
// reaches 50 after 2.5 seconds.
void TutorialLoadingBarController::update() {
  Slider* bar = loadingBar.get();
  if (!bar) return;
  bar->SetValue(std::min(bar->maxValue, bar->value + loadingSpeed * time().deltaTime));
  // The threshold is in the slider's own units, so it means half way only when the maximum is 100.
  // The green look is applied again on each frame from then on; an absent sprite still gets the
  // tint, and the image keeps its own alpha.
  if (bar->value >= 50) {
    for (auto [img, pic] : {std::pair{greenLoadingBarBGImage.get(), greenLoadingBarBG},
                            std::pair{greenLoadingBarFillImage.get(), greenLoadingBarFill}}) {
      if (!img) continue;
      if (pic) img->sprite = pic;
      img->color = Color{greenColor.r, greenColor.g, greenColor.b, img->color.a};
    }
  }
  Entity* code = codeText.get();
  // Completion happens once, guarded by done_, and only while the code text is absent or switched
  // off. If it is already showing, the bar stays at its maximum and completion waits until it is
  // hidden.
  if (!done_ && bar->value >= bar->maxValue && (!code || !code->activeSelf())) {
    done_ = true;
    if (Label* p = loadingPercentage.get()) p->SetText("Completed");
    if (code) code->setActive(true);
    if (DialogController* d = dialogController.get()) d->SetInfo(storyBeat2);
    if (storyBeat2) storyBeat2->DoSomething();
    OnDoneLoading.invoke();
  } else if (!done_) {
    // Rounds down, so 49.9 reads "49%". The figure is the bar's raw value, which equals a
    // percentage when the maximum is 100.
    if (Label* p = loadingPercentage.get()) p->SetText(std::to_string(static_cast<int>(std::floor(bar->value))) + "%");
  }
}

// hasFinishedSection lets OnSectionDone fire a single time however often this is called. It is
// also a data field, and a bar that starts with it set never fires the event.
void TutorialLoadingBarController::StepStory() {
  if (hasFinishedSection) return;
  hasFinishedSection = true;
  OnSectionDone.invoke();
}

// ------------------------------------------------------------------ registrations

DL_REGISTER_TYPE(DialogInformationScriptable, Asset) {
  t.field("isQuestText", &DialogInformationScriptable::isQuestText);
  t.field("speaker", &DialogInformationScriptable::speakerName);  // "name" is the asset's own name in data
  t.field("isFormatedText", &DialogInformationScriptable::isFormatedText);
  t.field("localizationTag", &DialogInformationScriptable::localizationTag);
  t.field("insertUsername", &DialogInformationScriptable::insertUsername);
  t.field("formatArgument", &DialogInformationScriptable::formatArgument);
  t.field("playerName", &DialogInformationScriptable::playerName);
  t.field("emotion", &DialogInformationScriptable::emotion);
  t.field("isSkippable", &DialogInformationScriptable::isSkippable);
  t.field("doSomethingEvent", &DialogInformationScriptable::doSomethingEvent);
  t.field("coverScreen", &DialogInformationScriptable::coverScreen);
}

DL_REGISTER_TYPE(DialogTextFiller, Component) {
  t.field("textMesh", &DialogTextFiller::textMesh);
  t.field("overflowText", &DialogTextFiller::overflowText);
  t.field("talkEffect", &DialogTextFiller::talkEffect);
  t.field("talkSoundClip", &DialogTextFiller::talkSoundClip);
  t.method("ShowText", &DialogTextFiller::ShowText);
  t.method("FinishText", &DialogTextFiller::FinishText);
}

// Data refers to these members by the quoted names, so renaming a C++ member is harmless as long
// as its string stays. The held timer state and the current line are left out, being set at run
// time.
DL_REGISTER_TYPE(DialogController, Component) {
  t.field("nameMesh", &DialogController::nameMesh);
  t.field("text", &DialogController::text);
  t.field("questTextMesh", &DialogController::questTextMesh);
  t.field("continueText", &DialogController::continueText);
  t.field("emotionParent", &DialogController::emotionParent);
  t.field("confusedEmotionTemplate", &DialogController::confusedEmotionTemplate);
  t.field("failEmotionTemplate", &DialogController::failEmotionTemplate);
  t.field("happyEmotionTemplate", &DialogController::happyEmotionTemplate);
  t.field("insaneEmotionTemplate", &DialogController::insaneEmotionTemplate);
  t.field("madEmotionTemplate", &DialogController::madEmotionTemplate);
  t.field("questText", &DialogController::questText);
  t.field("bubbleText", &DialogController::bubbleText);
  t.field("panel", &DialogController::panel);
  t.field("interactable", &DialogController::interactable);
  t.field("OnDialogTextNext", &DialogController::OnDialogTextNext);
  t.field("isTimerActive", &DialogController::isTimerActive);
  t.field("isPaused", &DialogController::isPaused);
  t.field("advanceSound", &DialogController::advanceSound);
  t.field("soundSource", &DialogController::soundSource);
  t.method("SetInfo", &DialogController::SetInfo);
  t.method("OnClick", &DialogController::OnClick);
}

DL_REGISTER_TYPE(BasicDialogHandler, Component) {
  t.field("dialog", &BasicDialogHandler::dialog);
  t.field("dialogInfo", &BasicDialogHandler::dialogInfo);
  t.field("OnStoryDone", &BasicDialogHandler::OnStoryDone);
  t.method("OnDialogDone", &BasicDialogHandler::OnDialogDone);
}

DL_REGISTER_TYPE(SetDialogText, Component) {
  t.field("dialogText", &SetDialogText::dialogText);
  t.field("dialogInstance", &SetDialogText::dialogInstance);
}

DL_REGISTER_TYPE(MoveDalogueBoxUp, Component) {
  t.field("dialogueBubble", &MoveDalogueBoxUp::dialogueBubble);
  t.field("targetY", &MoveDalogueBoxUp::targetY);
  t.field("duration", &MoveDalogueBoxUp::duration);
}

DL_REGISTER_TYPE(StoryController, Component) {
  // Data can set the starting step, and onStart doesn't reset it, so a story may begin part way
  // through its lines.
  t.field("currentStep", &StoryController::currentStep);
  t.field("OnStoryIntroDone", &StoryController::OnStoryIntroDone);
  t.field("dialogs", &StoryController::dialogs);
  t.field("dialogController", &StoryController::dialogController);
  t.field("OnToggleUI", &StoryController::OnToggleUI);
  t.method("GoToNextDialog", &StoryController::GoToNextDialog);
  t.method("OnDone", &StoryController::OnDone);
}

DL_REGISTER_TYPE(TutorialLoadingBarController, Component) {
  t.field("loadingBar", &TutorialLoadingBarController::loadingBar);
  t.field("greenLoadingBarBG", &TutorialLoadingBarController::greenLoadingBarBG);
  t.field("greenLoadingBarFill", &TutorialLoadingBarController::greenLoadingBarFill);
  t.field("greenLoadingBarBGImage", &TutorialLoadingBarController::greenLoadingBarBGImage);
  t.field("greenLoadingBarFillImage", &TutorialLoadingBarController::greenLoadingBarFillImage);
  t.field("loadingSpeed", &TutorialLoadingBarController::loadingSpeed);
  t.field("codeText", &TutorialLoadingBarController::codeText);
  t.field("OnDoneLoading", &TutorialLoadingBarController::OnDoneLoading);
  t.field("OnSectionDone", &TutorialLoadingBarController::OnSectionDone);
  t.field("loadingPercentage", &TutorialLoadingBarController::loadingPercentage);
  t.field("storyBeat1", &TutorialLoadingBarController::storyBeat1);
  t.field("storyBeat2", &TutorialLoadingBarController::storyBeat2);
  t.field("dialogController", &TutorialLoadingBarController::dialogController);
  t.field("hasFinishedSection", &TutorialLoadingBarController::hasFinishedSection);
  t.field("greenColor", &TutorialLoadingBarController::greenColor);
  t.method("StepStory", &TutorialLoadingBarController::StepStory);
}

}  // namespace dl
