// The scripted tutorial level's sequencer and the first-sight pop-ups: steps that run on by
// themselves, events by number, waiting for the countdown, retried story panels, the queue of
// pop-ups and what a scene that goes takes with it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera2D.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/PowerUps/PowerUps.h"
#include "game/Objects/Tutorials/Dialogue.h"
#include "game/Objects/Tutorials/FeatureTutorials.h"
#include "game/Objects/Tutorials/PopUpTutorials.h"
#include "game/Objects/Tutorials/TutorialSequencer.h"
#include "tests/BoundCallSupport.h"
#include "tests/game/values/ValuesTestSupport.h"

namespace dl::test {
namespace {

// Runs the tutorial controller through lists of steps and the pop-up controller through its queue,
// then the smaller feature tutorials, on an engine stepped by hand. Steps, variables and
// references are filled in first, because placing an entity and running a frame already shows the
// first step. From there NextMessage, OnTutorialEvent or elapsed time moves a tutorial on, and
// Close moves the pop-up queue on. Both controllers take the player's control away through the
// shared userActive variable and must give it back, even when their scene goes; the pop-ups do the
// same with the clock.
constexpr float kDt = 1 / 60.f;

class Sequencer : public ::testing::Test {
 protected:
  void SetUp() override {
    UiScreen::setSize(540, 960);
    engine.addModule<TweenModule>();
    setPrefs(engine, &values);
    probeLog().clear();
    // Control starts out granted, so a message that takes it away can be seen doing so. The level
    // counts as started because NextMessage does nothing before that; the countdown test clears
    // the flag ahead of build.
    userActive.value = true;
    started.value = true;
    played.ID = "test.hasPlayedTutorial";
  }
  void TearDown() override { setPrefs(engine, nullptr); }
  void run(float seconds) {
    // The small tolerance absorbs the rounding of the summed steps, so a duration that is a whole
    // number of frames gets no extra one: 0.1 s runs 6 frames and kDt exactly one. Tests that
    // count calls per frame depend on this.
    for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.runFrame(kDt);
  }
  // Fills only what the kinds have in common. The caller adds elementToShow, eventId or waitTime
  // for the kinds that use them, and build supplies the object of an Activate step.
  TutorialTextInformation step(eTutorialStep kind, const std::string& text = "") {
    TutorialTextInformation s;
    s.tutorialStep = kind;
    s.text = text;
    return s;
  }
  // A tutorial with a message area, an interface of four elements and the given steps.
  TutorialController* build(std::vector<TutorialTextInformation> steps) {
    root = scene.createEntity("Tutorial");
    // The order matters: tests use elements[0] as the undo button, and the shower below is wired
    // by the same indexes.
    for (const char* n : {"Undo", "Stamina", "Lives", "Timer"}) elements.push_back(scene.createEntity(n, root));
    auto* shower = root->addComponent<UITutorialShower>();
    shower->undoButton.reset(elements[0]);
    shower->staminaBar.reset(elements[1]);
    shower->livesBar.reset(elements[2]);
    shower->timerButton.reset(elements[3]);
    shower->OnCanUndo = &canUndo;
    // The event carries a std::any that must hold exactly a bool; any_cast throws for every other
    // type, so a changed payload fails the test.
    undoHeard = canUndo.AddListener([this](const std::any& a) { undoShown = std::any_cast<bool>(a); });
    Entity* area = scene.createEntity("TextArea", root);
    area->addComponent<RectTransform>();
    area->addComponent<Label>();
    Entity* anchor = scene.createEntity("Anchor", root);
    x = scene.createEntity("X", root);
    // The object exists only from here on, so Activate steps made by the caller are completed now,
    // before the list is moved into the controller.
    for (auto& s : steps)
      if (s.tutorialStep == eTutorialStep::Activate) s.activationObject.reset(x);
    auto* t = root->addComponent<TutorialController>();
    t->isUserActive = &userActive;
    t->textArea.reset(area);
    t->texts = std::move(steps);
    t->messagePositions = {Handle<Entity>(anchor)};
    t->hasPlayedTutorial = &played;
    t->HasLevelStarted = &started;
    engine.place(*root);
    // The first step is on screen only after this frame, so callers of build can check it straight
    // away.
    run(kDt);
    return t;
  }
  std::string shownText(TutorialController* t) { return t->textMesh->text; }

  // The values outlive the engine: its scene's components still write them as they go.
  MemoryPrefs values;
  BoolVariable userActive, started, clock;
  PlayerPrefIntVariable played;
  EventObjectScriptable canUndo;
  Engine engine;
  Scene& scene = engine.createScene("Tutorial");
  Subscription undoHeard;
  bool undoShown = false;
  Entity* root = nullptr;
  Entity* x = nullptr;
  std::vector<Entity*> elements;
};

TEST_F(Sequencer, ShowAndActivateStepsRunOnToTheNextTextInOneCall) {
  auto show = step(eTutorialStep::Show);
  show.elementToShow = eUIElement::Undo;
  TutorialController* t = build({step(eTutorialStep::Text, "first"), show, step(eTutorialStep::Activate),
                                 step(eTutorialStep::Text, "second")});
  EXPECT_EQ(played.LatestValue(), 1);  // counted as played once it loads
  EXPECT_FALSE(elements[0]->activeSelf());  // every element hidden at first
  EXPECT_EQ(shownText(t), "first");
  EXPECT_FALSE(userActive.value);
  // One call passes position 1 (Show) and position 2 (Activate) and stops at position 3, the next
  // text. Neither step waits for the player, so stopping on one would leave the tutorial stuck
  // without a message.
  t->NextMessage();
  EXPECT_TRUE(elements[0]->activeSelf());
  EXPECT_TRUE(undoShown);
  // With nothing but its object filled in, an Activate step switches that object off.
  EXPECT_FALSE(x->activeSelf());
  EXPECT_EQ(shownText(t), "second");
  EXPECT_EQ(t->currentTutorialPosition, 3);
  EXPECT_FALSE(userActive.value);
  EXPECT_TRUE(t->textArea->activeSelf());
}

TEST_F(Sequencer, EventsMoveOnOnlyForTheirNumberAndOnlyOnce) {
  auto waitFor = [this](int id) {
    auto s = step(eTutorialStep::Event);
    s.eventId = id;
    return s;
  };
  // Positions 1 and 3 both wait for number 2, so a repeated event could wrongly run through both
  // if the controller did not check that it is waiting at that moment.
  TutorialController* t = build({step(eTutorialStep::Text, "a"), waitFor(2), step(eTutorialStep::Text, "b"),
                                 waitFor(2), step(eTutorialStep::Text, "c")});
  t->NextMessage();
  EXPECT_EQ(t->currentEventId, 2);
  EXPECT_TRUE(userActive.value);  // the player acts while an event is awaited
  // A number other than the awaited one leaves the position at 1.
  t->OnTutorialEvent(3);
  EXPECT_EQ(t->currentTutorialPosition, 1);
  t->OnTutorialEvent(2);
  EXPECT_EQ(shownText(t), "b");
  t->OnTutorialEvent(2);  // the same happening again skips nothing
  EXPECT_EQ(t->currentTutorialPosition, 2);
  // Only now is position 3 reached and number 2 awaited again. The event sent while text b was
  // showing was not saved up for it.
  t->NextMessage();
  t->OnTutorialEvent(2);
  EXPECT_EQ(shownText(t), "c");
}

TEST_F(Sequencer, NothingMovesBeforeTheCountdownEnds) {
  // Set before build: the first text still appears while the countdown runs, and only moving on is
  // blocked.
  started.value = false;
  TutorialController* t = build({step(eTutorialStep::Text, "a"), step(eTutorialStep::Text, "b")});
  t->NextMessage();
  EXPECT_EQ(t->currentTutorialPosition, 0);
  EXPECT_EQ(shownText(t), "a");
}

TEST_F(Sequencer, AWaitStepShowsNothingAndMovesOnByItself) {
  auto wait = step(eTutorialStep::Wait);
  wait.waitTime = 2;
  TutorialController* t = build({step(eTutorialStep::Text, "a"), wait, step(eTutorialStep::Text, "b")});
  t->NextMessage();
  EXPECT_FALSE(t->textArea->activeSelf());
  EXPECT_TRUE(userActive.value);
  // The 2 s count from the step's start: after 1.9 s it still waits at position 1, and the next
  // 0.2 s crosses the limit at 2.1 s in all.
  run(1.9f);
  EXPECT_EQ(t->currentTutorialPosition, 1);
  run(0.2f);
  EXPECT_EQ(shownText(t), "b");
  EXPECT_TRUE(t->textArea->activeSelf());
}

TEST_F(Sequencer, AMessageStillUpGivesTheFingerBackWhenItsSceneGoes) {
  build({step(eTutorialStep::Text, "a")});
  EXPECT_FALSE(userActive.value);
  // The variable outlives the scene. If the message did not hand control back as it goes, the
  // player would be unable to act in whatever comes next.
  root->destroy();
  run(kDt);
  EXPECT_TRUE(userActive.value);
}

TEST_F(Sequencer, ARetriedTutorialOpensOnItsLastPanel) {
  for (bool retry : {false, true}) {
    BoolVariable wasRetry;
    wasRetry.value = retry;
    Entity* r = scene.createEntity("Panels");
    std::vector<Entity*> panels;
    auto* c = r->addComponent<TutorialElementsController>();
    for (int i = 0; i < 3; ++i) {
      panels.push_back(scene.createEntity("P" + std::to_string(i), r));
      c->storyElements.push_back(Handle<Entity>(panels.back()));
    }
    c->wasRetry = &wasRetry;
    engine.place(*r);
    run(kDt);
    // A first try opens on panel 0, a retry on panel 2, the last of three. The middle one must be
    // off in both cases.
    EXPECT_EQ(panels[0]->activeSelf(), !retry);
    EXPECT_EQ(panels[2]->activeSelf(), retry);
    EXPECT_FALSE(panels[1]->activeSelf());
    // Destroyed and run for a frame inside the loop, because the controller points at wasRetry,
    // which ends with this pass.
    r->destroy();
    run(kDt);
  }
}

// ------------------------------------------------------------------ first-sight pop-ups

class PopUps : public Sequencer {
 protected:
  // The base set-up comes first, as it provides the stored values and grants control. The clock
  // runs by default so that a pop-up stopping it shows; one test clears it again.
  void SetUp() override {
    Sequencer::SetUp();
    clock.value = true;
    // The pop-up template: a shower with one dialog each side.
    engine.system<AssetDatabase>();
  }
  PopUpTutorialController* controller() {
    holder = scene.createEntity("PopUps");
    auto* p = holder->addComponent<PopUpTutorialController>();
    p->isUserActive = &userActive;
    p->isTimerActive = &clock;
    // Pop-ups are made from the template of this name, so a test that shows one registers its text
    // under the same name beforehand.
    p->popTutoTemplate = TemplateRef{"TestPickupPopUp"};
    engine.place(*holder);
    return p;
  }
  Entity* target(const std::string& n) {
    Entity* e = scene.createEntity(n);
    engine.place(*e);
    return e;
  }
  Entity* holder = nullptr;
};


TEST_F(PopUps, TwoFirstSightsInOneFrameShowOneAfterTheOtherInNewPopUps) {
  engine.system<SceneLoader>().addTemplateText("TestPickupPopUp",
      R"({"name": "TestPickupPopUp", "components": [{"type": "PickupTutorialShower"}]})");
  PopUpTutorialController* p = controller();
  // The controller must be up before the two pick-ups are placed: they are not given a reference
  // to it, yet their messages have to reach it in their first frame.
  run(kDt);
  PlayerPrefIntVariable seenSpeed, seenLife;
  seenSpeed.ID = "test.seen.speed";
  seenLife.ID = "test.seen.life";
  DialogInformationScriptable speedLine, lifeLine;
  Entity* a = scene.createEntity("SpeedPickUp");
  auto* fa = a->addComponent<FirstTimePowerUpTutorialShower>();
  fa->hasSeenBefore = &seenSpeed;
  fa->tutoText = &speedLine;
  Entity* b = scene.createEntity("LifePickUp");
  auto* fb = b->addComponent<FirstTimePowerUpTutorialShower>();
  fb->hasSeenBefore = &seenLife;
  fb->tutoText = &lifeLine;
  engine.place(*a);
  engine.place(*b);
  run(kDt);
  EXPECT_EQ(seenSpeed.LatestValue(), 1);
  EXPECT_EQ(seenLife.LatestValue(), 1);
  ASSERT_NE(p->showerInstance.get(), nullptr);
  // Counts only those in line: one message is showing, the other waits. Both are already marked as
  // seen, although the second has not appeared yet.
  EXPECT_EQ(p->waiting(), 1u);
  EXPECT_FALSE(userActive.value);
  EXPECT_FALSE(clock.value);
  PickupTutorialShower* first = p->showerInstance.get();
  // The handle tells, a frame after closing, whether the first pop-up's entity is really gone; the
  // raw pointer is kept only for the comparison below.
  Handle<Entity> firstEntity(&first->entity());
  first->Close();
  ASSERT_NE(p->showerInstance.get(), nullptr);
  EXPECT_NE(p->showerInstance.get(), first);  // a pop-up of its own
  // Between two pop-ups control is not given back, or the player could act for a moment. Only the
  // close that leaves the queue empty restores it.
  EXPECT_FALSE(userActive.value);
  run(kDt);
  EXPECT_EQ(firstEntity.get(), nullptr);
  p->showerInstance->Close();
  EXPECT_EQ(p->showerInstance.get(), nullptr);
  EXPECT_TRUE(userActive.value);
  EXPECT_TRUE(clock.value);  // as it was before the first pop-up
}

TEST_F(PopUps, AMessageWhoseTargetIsGoneIsSkipped) {
  engine.system<SceneLoader>().addTemplateText("TestPickupPopUp",
      R"({"name": "TestPickupPopUp", "components": [{"type": "PickupTutorialShower"}]})");
  clock.value = false;  // the clock was not running: closing the last pop-up does not start it
  PopUpTutorialController* p = controller();
  run(kDt);
  DialogInformationScriptable la, lb, lc;
  Entity* a = target("A");
  Entity* b = target("B");
  Entity* c = target("C");
  p->AddTutoPopUp(&la, a);
  p->AddTutoPopUp(&lb, b);
  p->AddTutoPopUp(&lc, c);
  // A shows at once, so B and C are the two waiting.
  EXPECT_EQ(p->waiting(), 2u);
  // B goes while it is in line. Closing A then has to pass over B and show C in the same call,
  // which brings the count from 2 to 0 instead of 1.
  b->destroy();
  run(kDt);
  p->showerInstance->Close();
  EXPECT_EQ(p->waiting(), 0u);  // B was dropped, C shows
  ASSERT_NE(p->showerInstance.get(), nullptr);
  p->showerInstance->Close();
  EXPECT_TRUE(userActive.value);
  EXPECT_FALSE(clock.value);
}

TEST_F(PopUps, TheQueueGoesWithItsSceneAndGivesTheFingerBack) {
  engine.system<SceneLoader>().addTemplateText("TestPickupPopUp",
      R"({"name": "TestPickupPopUp", "components": [{"type": "PickupTutorialShower"}]})");
  PopUpTutorialController* p = controller();
  run(kDt);
  DialogInformationScriptable la, lb;
  p->AddTutoPopUp(&la, target("A"));
  p->AddTutoPopUp(&lb, target("B"));
  EXPECT_FALSE(userActive.value);
  // The scene goes with A showing and B in line, so nobody closes anything: the controller itself
  // has to restore control and the clock and give up its place as the instance.
  holder->destroy();
  run(kDt);
  EXPECT_EQ(PopUpTutorialController::instance(), nullptr);
  EXPECT_TRUE(userActive.value);
  EXPECT_TRUE(clock.value);
  // The next scene's controller starts with nothing waiting.
  PopUpTutorialController* next = controller();
  run(kDt);
  EXPECT_EQ(PopUpTutorialController::instance(), next);
  EXPECT_EQ(next->waiting(), 0u);
  EXPECT_FALSE(next->isShowing);
}

TEST_F(PopUps, ATargetInTheUpperHalfGetsItsMessageBelow) {
  Entity* camE = scene.createEntity("Camera");
  camE->addComponent<Camera2D>();
  engine.place(*camE);
  Entity* s = scene.createEntity("Shower");
  auto* shower = s->addComponent<PickupTutorialShower>();
  Entity* up = scene.createEntity("Upper", s);
  Entity* low = scene.createEntity("Lower", s);
  shower->dialogUpper.reset(up->addComponent<DialogController>());
  shower->dialogLower.reset(low->addComponent<DialogController>());
  engine.place(*s);
  run(kDt);
  DialogInformationScriptable line;
  // One shower serves both passes, so the second must also undo the first: at y = 3 the lower
  // dialog is on and the upper off, at y = -3 the other way round.
  for (float y : {3.0f, -3.0f}) {
    Entity* t = target("Target");
    t->setPosition(Vec3{0, y, 0});
    shower->UpdateInformation(t, &line);
    EXPECT_EQ(low->activeSelf(), y > 0) << y;
    EXPECT_EQ(up->activeSelf(), y < 0) << y;
  }
}

// ------------------------------------------------------------------ feature tutorials

TEST_F(Sequencer, ABoosterTutorialNeedsABoosterAndTellsItsStoryOnTheSecondCall) {
  PlayerPrefIntVariable seen, ownedA, ownedB;
  seen.ID = "test.boosterSeen";
  ownedA.ID = "test.ownedA";
  ownedB.ID = "test.ownedB";
  PowerUpInfoScriptable a, b;
  a.amountOwned = &ownedA;
  b.amountOwned = &ownedB;
  // Owning nothing: removed at once, nothing marked.
  Entity* e = scene.createEntity("Booster");
  auto* bt = e->addComponent<BoosterTutorialController>();
  bt->powerUps = {&a, &b};
  bt->hasSeenTutorial = &seen;
  Handle<Entity> h(e);
  engine.place(*e);
  run(kDt);
  EXPECT_EQ(h.get(), nullptr);
  // Leaving the mark at 0 lets the tutorial still come later, once a booster is owned, as the
  // second half shows.
  EXPECT_EQ(seen.LatestValue(), 0);
  // Owning one: kept; the first ShowStory shows nothing, the second gives one of each missing booster.
  ownedA.SetValue(2);
  Entity* dialogE = scene.createEntity("Dialog");
  auto* dialog = dialogE->addComponent<DialogController>();
  DialogInformationScriptable line;
  Entity* e2 = scene.createEntity("Booster2");
  auto* bt2 = e2->addComponent<BoosterTutorialController>();
  bt2->powerUps = {&a, &b};
  bt2->hasSeenTutorial = &seen;
  bt2->dialog.reset(dialog);
  bt2->dialogLines = {&line};
  engine.place(*dialogE);
  engine.place(*e2);
  run(kDt);
  bt2->ShowStory();
  EXPECT_EQ(dialog->currentLine(), nullptr);
  EXPECT_EQ(ownedB.LatestValue(), 0);
  bt2->ShowStory();
  EXPECT_EQ(dialog->currentLine(), &line);
  // Only boosters with none left are given: A stays at 2, B goes from 0 to 1. The mark is set with
  // the story, so it would not be told again.
  EXPECT_EQ(ownedA.LatestValue(), 2);
  EXPECT_EQ(ownedB.LatestValue(), 1);
  EXPECT_EQ(seen.LatestValue(), 1);
}

TEST_F(Sequencer, StayingInATargetCallsItEveryFrameFromOneSecondOn) {
  Entity* player = scene.createEntity("Player");
  // The target is not handed the player; the tag and the position are all this test gives it to go
  // by.
  player->setTag("Player");
  player->setPosition(Vec3{5, 0, 0});
  Entity* e = scene.createEntity("Target");
  auto* target = e->addComponent<TargetController>();
  auto* log = scene.createEntity("Log")->addComponent<ValuesTestProbe>();
  log->label = "inside";
  bindCall(target->OnInsideTarget, log, "Note");
  engine.place(*player);
  engine.place(*e);
  engine.place(log->entity());
  run(0.5f);
  EXPECT_FALSE(target->isInside);
  player->setPosition(Vec3{0.2f, 0, 0});
  // Inside, but short of the full second: the flag and the faster animation come at once, the
  // calls do not.
  run(0.9f);
  EXPECT_TRUE(target->isInside);
  EXPECT_EQ(target->animationSpeed, 2);
  EXPECT_TRUE(probeLog().empty());
  run(0.2f);
  const size_t after = probeLog().size();
  // About 1.1 s inside by now, so some 6 of these 12 frames lie past the first second. The bound
  // of 5 leaves a frame for rounding, and the exact count is taken from here on.
  EXPECT_GE(after, 5u);
  run(0.1f);
  EXPECT_EQ(probeLog().size(), after + 6);  // every frame while it stays
  player->setPosition(Vec3{5, 0, 0});
  run(0.1f);
  EXPECT_FALSE(target->isInside);
  EXPECT_EQ(target->animationSpeed, 1);
  // The count stood at after + 6; one more is allowed for the frame in which the leaving is
  // noticed.
  EXPECT_LE(probeLog().size(), after + 7);
}

}  // namespace
}  // namespace dl::test
