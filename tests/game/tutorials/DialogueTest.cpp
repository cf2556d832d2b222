// Dialogue: localized lines with the player's name, typing and the tap, holding the round clock, the
// story sequence, the scripted loading bar and the one-shot tutorial that listens to the dialog's taps.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Services.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiScreen.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Tutorials/Dialogue.h"
#include "game/Objects/Tutorials/FeatureTutorials.h"
#include "tests/BoundCallSupport.h"
#include "tests/game/values/ValuesTestSupport.h"

namespace dl::test {
namespace {

// Steps an engine by hand, one sixtieth of a second a frame, and checks what the dialog components
// leave in labels, active flags, the two clock variables and the listeners. The fixture builds and
// wires the widget tree; placing the canvas or the dialog box then starts the components, so what
// they need at their start is set before that. Lines reach the dialog through SetInfo or through a
// story or tutorial controller, and OnClick stands for the player's tap. The dialog's own event is
// counted in nextCalls, bound calls in probeLog.
constexpr float kDt = 1 / 60.f;

class DialogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiScreen::setSize(540, 960);
    // The two typing tests assert that a font is available before they count characters, so on a
    // machine without one they stop there instead of failing on a puzzling number.
    UiFont::setFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    engine.addModule<TweenModule>();
    setPrefs(engine, &values);
    // The HELLO_NAME fields are quoted because they hold commas of their own. PLAIN is 14
    // characters long in English, which the frame counts of the typing tests rely on.
    localization(engine).loadCsv(
        "key,en,de\nLANGUAGE_NAME,English,Deutsch\nHELLO_NAME,\"Hello {0}, ready?\",\"Hallo {0}, bereit?\"\n"
        "PLAIN,Hold and drag.,Halten und ziehen.\n",
        "dialogue-test.csv");
    probeLog().clear();
    canvas = scene.createEntity("Canvas");
    canvas->addComponent<Canvas>();
    name.ID = "test.playerName";
    name.defaultValue = "Fixer";
    next.setName("Next");
    clockRunning.setName("Clock");
    paused.setName("Paused");
  }
  void TearDown() override {
    UiFont::setFontPath("");
    setPrefs(engine, nullptr);
  }
  // A null parent means the canvas, so everything built this way hangs under one root and a single
  // place(*canvas) starts it all.
  Entity* ui(const std::string& n, Entity* parent, Vec2 size = {900, 300}) {
    Entity* e = scene.createEntity(n, parent ? parent : canvas);
    e->addComponent<RectTransform>()->sizeDelta = size;
    return e;
  }
  // A dialog box as the scenes build it: bubble with name and typed text, quest text, hint, tap area.
  DialogController* makeDialog() {
    Entity* box = ui("Dialog", nullptr);
    Entity* bubble = ui("Bubble", box);
    Entity* speaker = ui("Name", bubble);
    speaker->addComponent<Label>();
    Entity* body = ui("Text", bubble);
    body->addComponent<Label>();
    // Nothing here sets the filler's textMesh, though the typing tests read it after placing; the
    // label to type into sits on the same entity, so keep the two together.
    filler = body->addComponent<DialogTextFiller>();
    Entity* quest = ui("Quest", box);
    quest->addComponent<Label>();
    Entity* hint = ui("Continue", box);
    Entity* tap = ui("Tap", box);
    auto* d = box->addComponent<DialogController>();
    d->nameMesh.reset(speaker->getComponent<Label>());
    d->text.reset(filler);
    d->questTextMesh.reset(quest->getComponent<Label>());
    d->continueText.reset(hint);
    d->interactable.reset(tap);
    d->questText.reset(quest);
    d->bubbleText.reset(bubble);
    d->OnDialogTextNext = &next;
    d->isTimerActive = &clockRunning;
    d->isPaused = &paused;
    // One member holds the subscription, so a test that builds a second dialog replaces the
    // listener instead of adding another to the count.
    nextSub = next.AddListener([this] { ++nextCalls; });
    return d;
  }
  // The name is attached to every line, but it only enters the text when the line is formatted and
  // insertUsername is set; otherwise a formatted line takes its formatArgument.
  std::shared_ptr<DialogInformationScriptable> line(const std::string& tag, bool formatted = false) {
    auto l = std::make_shared<DialogInformationScriptable>();
    l->localizationTag = tag;
    l->isFormatedText = formatted;
    l->playerName = &name;
    return l;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.runFrame(kDt);
  }

  // The values outlive the engine: its scene's components still write them as they go.
  MemoryPrefs values;
  PlayerPrefStringVariable name;
  EventScriptable next;
  BoolVariable clockRunning, paused;
  Engine engine;
  Scene& scene = engine.createScene("Dialogue");
  Entity* canvas = nullptr;
  DialogTextFiller* filler = nullptr;
  // Declared after the event and the engine, so it is destroyed before both: members go in reverse
  // order.
  Subscription nextSub;
  int nextCalls = 0;
};

TEST_F(DialogueTest, ThePlayersNameIsTheArgumentNeverThePattern) {
  struct Case {
    const char* stored;
    bool insertUsername;
    const char* argument;
    const char* shown;
  };
  // The stored name must be inserted as plain data. With "{0}{1}}" stored, the pattern "Hello {0},
  // ready?" has to give "Hello {0}{1}}, ready?"; a second formatting pass over the result would
  // change those braces. The last case stores Ana but clears insertUsername, so Boss is shown.
  const Case cases[] = {
      {"Ana", true, "", "Hello Ana, ready?"},
      {"{0}{1}}", true, "", "Hello {0}{1}}, ready?"},    // braces in a name are the name's
      {"%s%n", true, "", "Hello %s%n, ready?"},
      {"Ana", false, "Boss", "Hello Boss, ready?"},
  };
  for (const Case& c : cases) {
    name.SetValue(c.stored);
    auto l = line("HELLO_NAME", true);
    l->insertUsername = c.insertUsername;
    l->formatArgument = c.argument;
    EXPECT_EQ(l->Text(), c.shown) << c.stored;
  }
  EXPECT_EQ(line("PLAIN")->Text(), "Hold and drag.");
  localization(engine).setLanguage("de");
  name.SetValue("Ana");
  auto l = line("HELLO_NAME", true);
  l->insertUsername = true;
  EXPECT_EQ(l->Text(), "Hallo Ana, bereit?");
}

TEST_F(DialogueTest, ATapWhileTypingShowsAllAndTheNextTapMovesOnOnce) {
  ASSERT_TRUE(UiFont::available());
  DialogController* d = makeDialog();
  engine.place(*canvas);
  auto l = line("PLAIN");
  d->SetInfo(l.get());
  // Three frames show 4 of the 14 characters, so the tap below surely lands while the line is
  // still being typed.
  run(3);
  Label* body = filler->textMesh.get();
  EXPECT_EQ(body->maxVisibleCharacters, 4);  // the first at once, then one a frame
  EXPECT_FALSE(filler->IsDoneShowing());
  d->OnClick();
  run(1);
  EXPECT_TRUE(filler->IsDoneShowing());
  // A finished line has its limit at -1, not at its length of 14; both typing tests rely on this
  // value.
  EXPECT_EQ(body->maxVisibleCharacters, -1);
  // The first tap is used up by completing the text. If it also raised the event, a player in a
  // hurry would skip lines unread.
  EXPECT_EQ(nextCalls, 0);
  d->OnClick();
  EXPECT_EQ(nextCalls, 1);
  EXPECT_EQ(body->text, "Hold and drag.");
}

TEST_F(DialogueTest, TypingEndsByItselfWithTheWholeLine) {
  ASSERT_TRUE(UiFont::available());
  DialogController* d = makeDialog();
  engine.place(*canvas);
  auto l = line("PLAIN");
  d->SetInfo(l.get());
  // The first character comes at once and the other 13 take a frame each, so 40 frames leave ample
  // room.
  run(40);
  EXPECT_TRUE(filler->IsDoneShowing());
  EXPECT_EQ(filler->textMesh->maxVisibleCharacters, -1);
}

TEST_F(DialogueTest, BubblesHoldTheRoundQuestTextsDoNot) {
  DialogController* d = makeDialog();
  auto bubble = line("PLAIN");
  auto quest = line("PLAIN");
  quest->isQuestText = true;
  quest->isSkippable = false;
  engine.place(*canvas);
  d->SetInfo(bubble.get());
  EXPECT_TRUE(paused.value);
  EXPECT_TRUE(d->bubbleText->activeSelf());
  EXPECT_FALSE(d->questText->activeSelf());
  // The same dialog switches from a bubble to a quest text, so the pause set by the first line has
  // to be released by the second. Not being skippable is what hides the hint and the tap area.
  d->SetInfo(quest.get());
  EXPECT_FALSE(paused.value);
  EXPECT_TRUE(d->questText->activeSelf());
  EXPECT_FALSE(d->continueText->activeSelf());
  EXPECT_FALSE(d->interactable->activeSelf());
  EXPECT_EQ(d->questTextMesh->text, "Hold and drag.");
}

TEST_F(DialogueTest, DisablingTheDialogGivesTheClockBackAsItWas) {
  for (bool running : {true, false}) {
    // Set before the dialog is placed, because placing stops the clock and the earlier value must
    // be remembered. Running goes true, false, true; a clock that stood still stays false
    // throughout and must not be started by the dialog's end.
    clockRunning.SetValue(running);
    DialogController* d = makeDialog();
    engine.place(*d->entityPtr());
    EXPECT_FALSE(clockRunning.value) << running;
    d->SetInfo(line("PLAIN").get());
    d->entity().setActive(false);
    EXPECT_EQ(clockRunning.value, running);
    EXPECT_FALSE(paused.value);
    d->entity().destroy();
    // Lets the destroyed dialog go before the next pass builds another one on the same variables.
    run(1);
  }
}

TEST_F(DialogueTest, AStoryEndsOnceAfterItsLastLine) {
  DialogController* d = makeDialog();
  Entity* e = ui("Story", nullptr);
  auto* story = e->addComponent<StoryController>();
  auto* log = ui("Log", nullptr)->addComponent<ValuesTestProbe>();
  log->label = "story";
  bindCall(story->OnStoryIntroDone, log, "Note");
  std::vector<std::shared_ptr<DialogInformationScriptable>> lines = {line("PLAIN"), line("PLAIN"), line("PLAIN")};
  EventScriptable beat;
  int beats = 0;
  Subscription s = beat.AddListener([&] { ++beats; });
  lines[1]->doSomethingEvent = &beat;
  for (auto& l : lines) story->dialogs.push_back(l.get());
  story->dialogController.reset(d);
  engine.place(*canvas);
  run(1);  // first run shows line 0
  EXPECT_EQ(d->currentLine(), lines[0].get());
  story->GoToNextDialog();
  story->GoToNextDialog();
  EXPECT_EQ(beats, 1);
  EXPECT_TRUE(probeLog().empty());
  story->GoToNextDialog();  // the fourth call
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"story"}));
  story->GoToNextDialog();  // taps past the end do not end it again
  story->GoToNextDialog();
  EXPECT_EQ(probeLog().size(), 1u);
}

TEST_F(DialogueTest, AFinishedOneShotTutorialNoLongerHearsTheDialog) {
  DialogController* d = makeDialog();
  PlayerPrefIntVariable seen;
  seen.ID = "test.basicSeen";
  Entity* e = ui("Basic", nullptr);
  auto* basic = e->addComponent<BasicTutorialController>();
  auto* log = ui("Log", nullptr)->addComponent<ValuesTestProbe>();
  log->label = "done";
  bindCall(basic->OnTutorialDone_, log, "Note");
  auto a = line("PLAIN"), b = line("PLAIN");
  basic->dialogs = {a.get(), b.get()};
  basic->dialogController.reset(d);
  basic->hasSeenTutorial = &seen;
  engine.place(*canvas);
  basic->StartTutorial();
  EXPECT_EQ(d->currentLine(), a.get());
  // A click during typing would only complete the text, so each line gets its 40 frames before the
  // click that is meant to move on.
  run(40);  // typed out
  d->OnClick();
  EXPECT_EQ(d->currentLine(), b.get());
  run(40);
  d->OnClick();  // past the last line: done
  EXPECT_EQ(probeLog().size(), 1u);
  EXPECT_EQ(seen.LatestValue(), 1);
  // The tutorial has to take its listener off the moment it is done, not when its entity is
  // destroyed, since another click can arrive in the same frame.
  EXPECT_TRUE(d->OnClickAction.empty());
  d->OnClick();  // the same frame, before the entity is gone
  run(2);
  d->OnClick();
  EXPECT_EQ(probeLog().size(), 1u);
  // All four clicks met a fully typed line: one from a to b, one that ended the tutorial and two
  // after it. The dialog raised its event for each, while the tutorial reported its end once.
  EXPECT_EQ(nextCalls, 4);  // the dialog itself still moves on
}

TEST_F(DialogueTest, ASeenOneShotTutorialRemovesItself) {
  PlayerPrefIntVariable seen;
  seen.ID = "test.basicSeenBefore";
  seen.SetValue(1);
  Entity* e = ui("Basic", nullptr);
  auto* basic = e->addComponent<BasicTutorialController>();
  basic->hasSeenTutorial = &seen;
  auto* log = ui("Log", nullptr)->addComponent<ValuesTestProbe>();
  log->label = "seen";
  bindCall(basic->OnTutorialAlreadySeen, log, "Note");
  // The handle turns null when the entity is destroyed, which a raw pointer could not show.
  Handle<Entity> h(e);
  engine.place(*canvas);
  run(1);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"seen"}));
  EXPECT_EQ(h.get(), nullptr);
}

TEST_F(DialogueTest, TheLoadingBarTurnsGreenAtHalfAndCompletesOnce) {
  Entity* bar = ui("Bar", nullptr);
  auto* slider = bar->addComponent<Slider>();
  slider->maxValue = 100;
  Entity* bg = ui("Bg", bar);
  auto* bgImage = bg->addComponent<Image>();
  bgImage->color = Color{1, 0, 0, 1};
  Entity* pct = ui("Pct", nullptr);
  auto* pctLabel = pct->addComponent<Label>();
  Entity* code = ui("Code", nullptr);
  code->setActive(false);
  Entity* e = ui("Loading", nullptr);
  auto* c = e->addComponent<TutorialLoadingBarController>();
  c->loadingBar.reset(slider);
  c->greenLoadingBarBGImage.reset(bgImage);
  c->loadingPercentage.reset(pctLabel);
  c->codeText.reset(code);
  // Speed zero keeps the bar from filling by itself, so the values written to the slider below are
  // the ones the controller sees.
  c->loadingSpeed = 0;
  auto* log = ui("Log", nullptr)->addComponent<ValuesTestProbe>();
  log->label = "loaded";
  bindCall(c->OnDoneLoading, log, "Note");
  engine.place(*canvas);
  // Just under half: the percentage is cut, not rounded, so 49.9 reads 49% and the background
  // keeps its red. At 50 the text and the colour change in the same frame.
  slider->value = 49.9f;
  run(1);
  EXPECT_EQ(pctLabel->text, "49%");
  EXPECT_EQ(bgImage->color.r, 1);
  slider->value = 50;
  run(1);
  EXPECT_EQ(pctLabel->text, "50%");
  EXPECT_EQ(bgImage->color.r, c->greenColor.r);
  slider->value = 100;
  // The full bar is seen for several frames, yet the completion call may come only once.
  run(3);
  EXPECT_EQ(pctLabel->text, "Completed");
  EXPECT_TRUE(code->activeSelf());
  EXPECT_EQ(probeLog().size(), 1u);
}

}  // namespace
}  // namespace dl::test
