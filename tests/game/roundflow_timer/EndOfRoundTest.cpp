// Pause, the in-round interface toggle, recording the result, revive, retry, continue and the level
// start, wired from scene data.
#include <gtest/gtest.h>

#include "engine/ui/FadeGroup.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/RoundFlow/EndOfRound/EndScreen.h"
#include "game/Objects/RoundFlow/EndOfRound/EndScreenButtons.h"
#include "game/Objects/RoundFlow/EndOfRound/LevelLoadController.h"
#include "game/Objects/RoundFlow/EndOfRound/PauseMenu.h"
#include "game/Objects/RoundFlow/EndOfRound/ReviveController.h"
#include "engine/services/AdsService.h"
#include "game/Objects/RoundFlow/EndOfRound/RoundUI.h"
#include "tests/game/roundflow_timer/RoundFlowTestSupport.h"

namespace dl::test {
namespace {

using Log = std::vector<std::string>;

// ------------------------------------------------------------------ pause

class Pausing : public RoundFlowFixture {
 protected:
  // Builds a single pause menu whose two lists note "shown" and "hidden". stopTime is spliced into
  // the JSON as a bare true or false.
  void make(bool stopTime = true) {
    loadAssets(engine, names.apply(R"([{"type": "GameStateVariable", "name": "$State", "value": "Planning"}])"));
    state = asset<GameStateVariable>("$State");
    build(std::string(R"({"entities": [
      {"name": "Log", "components": [{"type": "ValuesTestProbe", "label": "menu"}]},
      {"name": "Pause", "components": [{"type": "PauseMenu", "stateVariable": "@$State", "stopTime": )") +
          (stopTime ? "true" : "false") + R"(,
        "OnPauseMenuActivate": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "shown"}],
        "OnPauseMenuDeactivate": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "hidden"}]}]}]})");
    menu = component<PauseMenu>("Pause");
  }
  GameStateVariable* state = nullptr;
  PauseMenu* menu = nullptr;
};

// PauseGame is a toggle, and all rows run on one menu in this order. The Moving row pauses and
// stops time; the Pause row then starts from that stopped menu and must bring the time scale from
// 0 back to 1. From any of the other three states the call changes nothing and fires no list.
TEST_F(Pausing, OnlyAMovingRoundPausesAndTheToggleResumesIntoMoving) {
  make();
  struct Case { GameState from; GameState after; float timeScale; Log heard; };
  std::vector<Case> cases = {
      {GameState::Planning, GameState::Planning, 1, {}},
      {GameState::GameOver, GameState::GameOver, 1, {}},
      {GameState::MainMenu, GameState::MainMenu, 1, {}},
      {GameState::Moving, GameState::Pause, 0, {"menu:shown"}},
      {GameState::Pause, GameState::Moving, 1, {"menu:hidden"}},
  };
  for (const Case& c : cases) {
    state->SetValue(c.from);
    menu->PauseGame();
    EXPECT_EQ(state->value, c.after) << gameStateName(c.from);
    EXPECT_EQ(engine.time().timeScale, c.timeScale) << gameStateName(c.from);
    EXPECT_EQ(takeLog(), c.heard) << gameStateName(c.from);
  }
}

// Bypasses the toggle, so Pause and Resume must each check the state themselves. Without the check
// in Resume, a round still in planning would be thrown into Moving.
TEST_F(Pausing, DirectPauseAndResumeKeepToTheirStates) {
  make();
  menu->Pause();  // planning: nothing to pause
  EXPECT_EQ(state->value, GameState::Planning);
  menu->Resume();  // not paused: must not start the run
  EXPECT_EQ(state->value, GameState::Planning);
  EXPECT_EQ(engine.time().timeScale, 1);
}

TEST_F(Pausing, WithoutStopTimeTheTimeScaleIsLeftAlone) {
  make(false);
  // Half speed is neither 0 nor 1, so both a stop on pausing and a reset to 1 on resuming would be
  // noticed.
  engine.setTimeScale(0.5f);
  state->SetValue(GameState::Moving);
  menu->PauseGame();
  EXPECT_EQ(state->value, GameState::Pause);
  EXPECT_EQ(engine.time().timeScale, 0.5f);
  menu->Resume();
  EXPECT_EQ(state->value, GameState::Moving);
  EXPECT_EQ(engine.time().timeScale, 0.5f);
}

// The time scale belongs to the engine and outlives the menu. If destroying a paused menu did not
// restore it, whatever runs next would stand still.
TEST_F(Pausing, LeavingThePausedRoundGivesTimeBack) {
  make();
  state->SetValue(GameState::Moving);
  menu->PauseGame();
  ASSERT_EQ(engine.time().timeScale, 0);
  scene.find("Pause")->destroy();
  // The destruction is carried out in this frame, which has to run although the time scale is
  // still 0.
  frames(1);
  EXPECT_EQ(engine.time().timeScale, 1);
}

TEST_F(Pausing, MenuFadesInOnRealTimeWhileTimeStands) {
  build(R"({"entities": [{"name": "Menu", "components": [
      {"type": "FadeGroup"}, {"type": "PauseMenuFadeHandler", "holderObject": ".", "titleGroup": "./Title",
       "buttonsGroup": "./Buttons"}],
    "children": [{"name": "Title", "components": [{"type": "FadeGroup"}]},
                 {"name": "Buttons", "components": [{"type": "FadeGroup"}]}]}]})");
  auto* holder = component<FadeGroup>("Menu");
  auto* title = component<FadeGroup>("Menu/Title");
  auto* buttons = component<FadeGroup>("Menu/Buttons");
  // From here on game time stands still, so a fade driven by scaled time would stay at 0 and fail
  // the checks below.
  engine.setTimeScale(0);
  EXPECT_EQ(holder->alpha, 0);
  // The checks fall at 0.5, 0.7, 0.9 and 1.9 seconds of real time. The buttons must still be at 0
  // on the second check and have begun by the third, which puts their start between 0.7 and 0.9.
  seconds(0.5f);  // start offset
  EXPECT_LT(holder->alpha, 0.25f) << "the holder has only just begun";
  seconds(0.2f);
  EXPECT_GT(holder->alpha, 0.3f);
  EXPECT_GT(title->alpha, 0);
  EXPECT_EQ(buttons->alpha, 0) << "the buttons follow 0.3 s into the title's fade";
  seconds(0.2f);
  EXPECT_FLOAT_EQ(holder->alpha, 1);
  EXPECT_GT(buttons->alpha, 0);
  seconds(1);
  EXPECT_FLOAT_EQ(title->alpha, 1);
  EXPECT_FLOAT_EQ(buttons->alpha, 1);
  // Time is still stopped here, so fading out has to run on real time as well.
  component<PauseMenuFadeHandler>("Menu")->FadeOut();
  seconds(0.35f);
  EXPECT_FLOAT_EQ(holder->alpha, 0);
}

// ------------------------------------------------------------------ interface toggle

TEST_F(RoundFlowFixture, InterfaceToggleFadesAndStopsCatchingPresses) {
  // The two sides share only this channel: HideUI and ShowUI send a bool on it, and the listener
  // on the Hud passes it to ToggleUI.
  loadAssets(engine, names.apply(R"([{"type": "EventObjectScriptable", "name": "$ToggleUI"}])"));
  build(R"({"entities": [
    {"name": "Show", "components": [{"type": "UIShowHandler", "OnToggleUI": "@$ToggleUI"}]},
    {"name": "Hud", "components": [{"type": "FadeGroup"}, {"type": "UIController", "group": ".", "fadeDuration": 0.5},
      {"type": "EventObjectListener", "eventScriptable": "@$ToggleUI",
       "action": [{"target": "Hud:UIController", "method": "ToggleUI", "dynamic": true}]}]}]})");
  auto* show = component<UIShowHandler>("Show");
  auto* group = component<FadeGroup>("Hud");
  show->HideUI();
  // Slightly longer than the 0.5 second fade, so the alpha has reached its end value.
  seconds(0.6f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // Alpha alone is not enough: an invisible group that still took hits would swallow presses meant
  // for what lies beneath it.
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksHits);
  // The group is hidden at this point, so reading 3 as true would fade it back in and show up in
  // the next check.
  asset<EventObjectScriptable>("$ToggleUI")->Call(std::any(3));  // not a bool: ignored
  seconds(0.6f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  show->ShowUI();
  seconds(0.6f);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->interactable);
}

// ------------------------------------------------------------------ recording the result

TEST_F(RoundFlowFixture, EndOfRoundRecordsFinishedAndWholePointHighScore) {
  makeWorlds(1);
  loadAssets(engine, names.apply(R"([{"type": "FloatVariable", "name": "$Score"}])"));
  build(R"({"entities": [{"name": "End", "components": [{"type": "EndGameController", "overallScore": "@$Score"}]}]})");
  auto* end = component<EndGameController>("End");
  auto* high = asset<PlayerPrefIntVariable>("$High1");
  // Each row builds on the value stored by the one before. 99 leaves the stored 100 alone, 123.9
  // is cut down to 123, and 123.5 keeps it at 123 where rounding would give 124. 5e12 does not fit
  // an int and is stored as the largest one.
  struct Case { float score; int stored; };
  for (Case c : {Case{99, 100}, Case{123.9f, 123}, Case{123.5f, 123}, Case{5e12f, INT32_MAX}}) {
    asset<FloatVariable>("$Score")->SetValue(c.score);
    EXPECT_TRUE(end->Load());
    EXPECT_EQ(high->LatestValue(), c.stored) << c.score;
  }
  EXPECT_EQ(asset<PlayerPrefIntVariable>("$Finished1")->LatestValue(), 1);

  // A world without the two values is skipped.
  asset<PlayerPrefIntVariable>("$Selected")->SetValue(3);
  // Load still reports success, so a world that keeps no records does not count as a failure.
  EXPECT_TRUE(end->Load());
}

// ------------------------------------------------------------------ revive

class Reviving : public RoundFlowFixture {
 protected:
  // The ad service is reset first and then given short times, so that one second is enough for the
  // end screen to have an ad ready. The end screen itself is not built here, because some tests
  // must change the service or the flag before it opens.
  void SetUp() override {
    RoundFlowFixture::SetUp();
    ads().reset();
    ads().answerDelay = 0.25;
    ads().adLength = 1;
    loadAssets(engine, names.apply(R"([{"type": "BoolVariable", "name": "$HasRevived"},
      {"type": "GameStateVariable", "name": "$State", "value": "GameOver"},
      {"type": "EventObjectScriptable", "name": "$Revive"}])"));
    hasRevived = asset<BoolVariable>("$HasRevived");
    // Counts calls on the revive channel itself, whatever payload they carry. The subscription is
    // kept in a member so it lasts as long as the test.
    revives = asset<EventObjectScriptable>("$Revive")->AddListener([this](const std::any&) { ++reviveCalls; });
  }
  void TearDown() override {
    ads().reset();
    RoundFlowFixture::TearDown();
  }
  SandboxRewardedAds& ads() { return sandboxRewardedAds(engine); }
  // The player watches the ad on screen to its end (or not) and closes it.
  void watch(bool toTheEnd) {
    // The frame limit makes an ad that never appears fail the assertion below instead of hanging
    // the test.
    for (int i = 0; i < 600 && !ads().showing(); ++i) frames(1);
    ASSERT_TRUE(ads().showing()) << "no ad came on screen";
    if (toTheEnd)
      for (int i = 0; i < 600 && !ads().showing()->rewardEarned(); ++i) frames(1);
    // Closing happens either way. Whether it counts as completed or skipped depends on the reward
    // having been earned before this call.
    ads().close();
  }
  // Reads the revive flag and starts loading an ad as it opens, so hasRevived and any forced ad
  // failure have to be set before this is called. Each of the four lists notes its own words,
  // which lets a test tell the outcomes apart.
  void openEndScreen() {
    build(R"({"entities": [
      {"name": "Log", "components": [{"type": "ValuesTestProbe", "label": "revive"}]},
      {"name": "Revive", "components": [{"type": "ReviveController", "OnRevive": "@$Revive",
        "hasRevived": "@$HasRevived", "gameState": "@$State",
        "OnRewardedAdCompleted": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "completed"}],
        "OnRewardedAdSkip": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "skipped"}],
        "OnHasSeenAd": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "offer taken"}],
        "OnAdNotReady": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "not ready"}]}]}]})");
    revive = component<ReviveController>("Revive");
  }
  BoolVariable* hasRevived = nullptr;
  Subscription revives;
  int reviveCalls = 0;
  ReviveController* revive = nullptr;
};

TEST_F(Reviving, FinishedAdRevivesOnceAfterTheServiceAnswers) {
  openEndScreen();
  seconds(1);  // the end screen initialises the client and loads an ad while it opens
  ASSERT_TRUE(ads().isReady());
  revive->WatchAdToRevive();
  // The press is swallowed while the controller waits, so the shown count stays at 1 instead of
  // queueing another ad.
  revive->WatchAdToRevive();  // a second press while the ad shows
  EXPECT_EQ(ads().shownCount(), 1);
  EXPECT_TRUE(revive->isWaitingForAd());
  watch(true);
  EXPECT_EQ(reviveCalls, 0) << "the answer comes later";
  // Closing the ad does not revive within the same call; the answer is delivered while later
  // frames run.
  seconds(0.1f);
  EXPECT_EQ(reviveCalls, 1);
  EXPECT_TRUE(hasRevived->value);
  EXPECT_EQ(takeLog(), (Log{"revive:completed"}));
  seconds(0.5f);
  // Pressed again after the reward was paid out. The wait that follows gives a wrongly requested
  // ad time to appear or to revive a second time.
  revive->WatchAdToRevive();
  seconds(1);
  EXPECT_FALSE(ads().showing());
  EXPECT_EQ(reviveCalls, 1) << "one revive per end screen";
}

// None of these outcomes may use up the offer: the flag stays false and the player can press
// again. Only closing early counts as a skip. An ad that fails to show and one that never loaded
// both report "not ready".
TEST_F(Reviving, SkippedFailedOrMissingAdsDoNotRevive) {
  enum class Way { CloseEarly, FailToShow, NoFill };
  struct Case { const char* what; Way way; Log heard; };
  std::vector<Case> cases = {
      {"skipped: closed before the countdown ended", Way::CloseEarly, {"revive:skipped"}},
      {"failed while showing", Way::FailToShow, {"revive:not ready"}},
      {"no ad could be loaded", Way::NoFill, {"revive:not ready"}},
  };
  for (const Case& c : cases) {
    // Clears the failure set up by the previous case. The timings are then given again, as in
    // SetUp.
    ads().reset();
    ads().answerDelay = 0.25;
    ads().adLength = 1;
    // Has to come before openEndScreen, since the screen already requests its ad while opening.
    ads().failAllLoads(c.way == Way::NoFill);
    if (c.way == Way::FailToShow) ads().failNextShow("The ad could not be displayed");
    openEndScreen();
    seconds(1);
    revive->WatchAdToRevive();
    // Only this case gets an ad on screen. In the other two, watch would fail its own assertion.
    if (c.way == Way::CloseEarly) watch(false);
    seconds(0.5f);
    EXPECT_EQ(reviveCalls, 0) << c.what;
    EXPECT_FALSE(hasRevived->value) << c.what;
    EXPECT_TRUE(revive->offerAvailable()) << c.what;
    EXPECT_EQ(takeLog(), c.heard) << c.what;
    // Removes the old screen and its log before the next case creates objects with the same names,
    // so that lookups by name find the new ones.
    scene.find("Revive")->destroy();
    scene.find("Log")->destroy();
    frames(1);
  }
}

TEST_F(Reviving, EndScreenAfterARevivedRoundTakesTheOfferAwayOnceAndClearsTheFlag) {
  // Set before the screen opens, because the controller reads the flag while it is being created.
  hasRevived->SetValue(true);
  openEndScreen();
  EXPECT_EQ(takeLog(), (Log{"revive:offer taken"}));
  EXPECT_FALSE(hasRevived->value) << "the following round may revive again";
  revive->WatchAdToRevive();
  seconds(1);
  EXPECT_EQ(reviveCalls, 0);
  // The flag is already false again, yet this screen still refuses. The controller therefore
  // remembers the used offer itself and does not rely on the shared flag.
  EXPECT_FALSE(revive->offerAvailable());
}

TEST_F(Reviving, AnswerArrivingAfterTheEndScreenClosedIsDropped) {
  openEndScreen();
  seconds(1);
  revive->WatchAdToRevive();
  // The ad is already requested and keeps running without its controller. watch then runs the
  // frames that complete the destruction before the ad is closed, so the reward is answered to
  // nobody: no revive call and no list.
  scene.find("Revive")->destroy();
  watch(true);
  seconds(1);
  EXPECT_EQ(reviveCalls, 0);
  EXPECT_EQ(takeLog(), Log{});
}

// ------------------------------------------------------------------ retry, continue, level start

TEST_F(RoundFlowFixture, RetryCountsMarksAndAsksForTheReload) {
  // Starting from 2 shows that the counter is raised by one; from 0, a plain write of 1 would look
  // the same.
  loadAssets(engine, names.apply(R"([{"type": "BoolVariable", "name": "$WasRetry"},
                              {"type": "IntVariable", "name": "$Retries", "value": 2}])"));
  build(R"({"entities": [{"name": "Log", "components": [{"type": "ValuesTestProbe", "label": "retry"}]},
    {"name": "Retry", "components": [{"type": "RetryController", "wasRetry": "@$WasRetry",
      "numberOfRetries": "@$Retries",
      "OnRetry": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "reload"}]}]}]})");
  // The controller only asks for the reload by firing OnRetry. Loading the scene is left to
  // whatever is bound to that list.
  component<RetryController>("Retry")->WantToRetry();
  EXPECT_EQ(asset<IntVariable>("$Retries")->value, 3);
  EXPECT_TRUE(asset<BoolVariable>("$WasRetry")->value);
  EXPECT_EQ(takeLog(), (Log{"retry:reload"}));
}

TEST_F(RoundFlowFixture, ContinueGoesToTheNextWorldOrBackToTheMenu) {
  makeWorlds(1);
  build(R"({"entities": [{"name": "Log", "components": [{"type": "ValuesTestProbe", "label": "continue"}]},
    {"name": "Continue", "components": [{"type": "ContinueController",
      "OnLoadNextLevel": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "next"}],
      "OnLoadMenu": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "menu"}]}]}]})");
  auto* next = component<ContinueController>("Continue");
  auto* selected = asset<PlayerPrefIntVariable>("$Selected");

  // The selection moves from 1 to 2 and only the "next" list fires.
  next->ContinueToNextLevel();
  EXPECT_EQ(selected->LatestValue(), 2) << "the world after World1";
  EXPECT_EQ(takeLog(), (Log{"continue:next"}));

  // With no world to move on to, the selection must stay at 2 rather than point past the end.
  next->ContinueToNextLevel();  // World2 is the last
  EXPECT_EQ(selected->LatestValue(), 2);
  EXPECT_EQ(takeLog(), (Log{"continue:menu"}));

  // Back to World1, which does have a successor, as the first call showed. Only continueToMenu can
  // now send the player to the menu, and the selection stays at 1.
  selected->SetValue(1);
  asset<CreatureInformation>("$World1")->continueToMenu = true;
  next->ContinueToNextLevel();
  EXPECT_EQ(selected->LatestValue(), 1);
  EXPECT_EQ(takeLog(), (Log{"continue:menu"}));
}

TEST_F(RoundFlowFixture, LevelStartLoadsOnlyUnlockedWorldsWithAScene) {
  makeWorlds(1);
  loadAssets(engine, names.apply(R"([{"type": "StringVariable", "name": "$Fade", "value": "$FadeOver"},
                              {"type": "StringVariable", "name": "$NextScene"}])"));
  // LoadScene sits on the same entity as the level loader. The scene to open ends up in
  // $NextScene, while $Fade names the scene that covers the change.
  build(R"({"entities": [{"name": "Log", "components": [{"type": "ValuesTestProbe", "label": "load"}]},
    {"name": "Loader", "components": [
      {"type": "LoadScene", "loadSceneEffectName": "@$Fade", "newSceneToLoad": "@$NextScene"},
      {"type": "LevelLoadController", "lastSelectedCreature": "@$LastSelected", "selectedCreatureID": "@$Selected",
       "OnSuccessfulLoad": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "ok"}],
       "OnFailedLoad": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "failed"}]}]}]})");
  auto* loader = component<LevelLoadController>("Loader");
  auto* selected = asset<PlayerPrefIntVariable>("$Selected");

  loader->LoadLevel();
  EXPECT_EQ(takeLog(), (Log{"load:ok"}));
  // The target round is stored for later instead of being opened directly, so the test can read
  // its name from the variable.
  EXPECT_EQ(asset<StringVariable>("$NextScene")->value, names.name("RoundA")) << "behind the fade-over scene";
  EXPECT_EQ(asset<PlayerPrefIntVariable>("$LastSelected")->LatestValue(), 1);

  selected->SetValue(2);  // locked
  loader->LoadLevel();
  EXPECT_EQ(takeLog(), (Log{"load:failed"}));

  selected->SetValue(3);  // no scene: a failure, never announced as a success
  // Borrows World1's unlock value, so the lock can no longer be the reason for refusing and only
  // the lack of a scene is left.
  asset<CreatureInformation>("$NoClock")->isUnlocked = asset<PlayerPrefIntVariable>("$Unlocked1");
  loader->LoadLevel();
  // Compares the whole log, so an "ok" sent before the failure was noticed would fail here too.
  EXPECT_EQ(takeLog(), (Log{"load:failed"}));
}

}  // namespace
}  // namespace dl::test
