// The start-up countdown, the round clock with its run-out and revive, the clock's displays and the
// 24-hour countdown, each wired from scene data as a round scene wires them.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/Objects/RoundFlow/Timer/AvailableTimeController.h"
#include "game/Objects/RoundFlow/Timer/RoundTimerController.h"
#include "game/Objects/RoundFlow/Timer/StartUpTimer.h"
#include "game/Objects/RoundFlow/Timer/TimerDisplays.h"
#include "tests/game/roundflow_timer/RoundFlowTestSupport.h"

namespace dl::test {
namespace {

// ------------------------------------------------------------------ start-up countdown

class StartUpCountdown : public RoundFlowFixture {
 protected:
  // $Started is loaded as true on purpose: the later check for false then proves that creating the
  // countdown reset it. The listener is attached before the entity is built, so a call made during
  // building would be counted too.
  void SetUp() override {
    RoundFlowFixture::SetUp();
    loadAssets(engine, names.apply(R"([{"type": "BoolVariable", "name": "$Started", "value": true},
                                {"type": "EventObjectScriptable", "name": "$CanStart"}])"));
    started = asset<BoolVariable>("$Started");
    calls = asset<EventObjectScriptable>("$CanStart")->AddListener([this](const std::any& p) {
      ++canStartCalls;
      payloadEmpty = !p.has_value();
    });
    // A scale of 2 rather than 1 shows that the pop-up animation returns to the entity's own scale
    // and not to a fixed 1.
    build(R"({"entities": [{"name": "Countdown", "scale": 2, "components": [
      {"type": "Label"}, {"type": "FadeGroup"},
      {"type": "StartUpTimer", "textMesh": ".", "group": ".", "HasLevelStarted": "@$Started",
       "OnCanStartLevel": "@$CanStart"}]}]})");
    countdown = scene.find("Countdown");
    label = countdown->getComponent<Label>();
  }
  BoolVariable* started = nullptr;
  // Holds the listener's subscription for as long as the fixture lives, since the callback writes
  // to fixture members.
  Subscription calls;
  int canStartCalls = 0;
  bool payloadEmpty = false;
  Entity* countdown = nullptr;
  Label* label = nullptr;
};

TEST_F(StartUpCountdown, CountsThreeTwoOneThenCallsToActionAndStartsTheLevelOnceAfterFourPointTwoSeconds) {
  EXPECT_FALSE(started->value) << "created: the level has not started";
  frames(1);
  EXPECT_EQ(label->text, "3") << "first frame, timer just under 3";
  // One frame has already run, so 127 more make 128 frames, or 2 s, and leave exactly 1 on the
  // timer.
  seconds(2.0f - kDt);  // timer 1
  EXPECT_EQ(label->text, "1");
  frames(63);  // timer 1/64
  EXPECT_EQ(label->text, "1");
  frames(1);  // timer exactly 0
  EXPECT_EQ(label->text, "0");
  frames(1);
  EXPECT_EQ(label->text, "GAME_START_CALL_TO_ACTION") << "the localized call to action (no table: the key)";
  EXPECT_LT(countdown->localScale().x, 1.0f) << "from 0.4 of its full scale (2)";
  auto* group = countdown->getComponent<FadeGroup>();
  EXPECT_LT(group->alpha, 0.2f) << "fading in from 0";

  // 0.4 s is 25.6 frames and rounds to 26, or 0.406 s, so the growth has just finished when it is
  // checked.
  seconds(0.4f);
  EXPECT_FLOAT_EQ(countdown->localScale().x, 2.0f) << "grown back to full scale over 0.4 s";
  EXPECT_GT(group->alpha, 0.9f);
  EXPECT_EQ(canStartCalls, 0);

  // 3 + 0.4 + 0.8 = 4.2 s: still waiting a little before, started once a frame or two after.
  while (engine.time().time < 4.2 - 2 * kDt) frames(1);
  EXPECT_EQ(canStartCalls, 0);
  EXPECT_FALSE(started->value);
  // Six frames, about 0.094 s. The loop above stops at the first frame at or after 4.169 s, so
  // this step crosses 4.2 s.
  seconds(0.1f);
  EXPECT_EQ(canStartCalls, 1);
  EXPECT_TRUE(payloadEmpty);
  EXPECT_TRUE(started->value);
  EXPECT_LT(group->alpha, 0.01f);
  EXPECT_EQ(countdown->getComponent<StartUpTimer>(), nullptr) << "the countdown removes itself";
  // Runs on well past the end to show that the start event is not raised a second time.
  seconds(2);
  EXPECT_EQ(canStartCalls, 1);
}

// Ten frames leave about 2.84 s on the timer. The 640 frames that follow have a time scale of 0,
// so the label must still read 3; at normal speed they would be more than enough to start the
// level.
TEST_F(StartUpCountdown, StandsStillWhileTimeIsStopped) {
  frames(10);
  engine.setTimeScale(0);
  seconds(10);
  EXPECT_EQ(canStartCalls, 0);
  EXPECT_EQ(label->text, "3");
}

// ------------------------------------------------------------------ round clock

class RoundClock : public RoundFlowFixture {
 protected:
  // Builds a clock and its display for one of the worlds: id 1 gives a 60 s round, id 3 a world
  // without a level timer. The worlds and selector come first, because the round length is taken
  // from the selected world and not from this JSON, where $Length and $Timer have no value. The
  // endless flag is spliced into the text before the names are prefixed. One frame is run at the
  // end, so tests begin with the components already started.
  void make(int worldId, bool endless = false) {
    makeWorlds(worldId);
    loadAssets(engine, names.apply(std::string(R"([
      {"type": "FloatVariable", "name": "$Length"}, {"type": "FloatVariable", "name": "$Revive", "value": 10},
      {"type": "FloatVariable", "name": "$Timer"},
      {"type": "BoolVariable", "name": "$Endless", "value": )") + (endless ? "true" : "false") + R"(},
      {"type": "BoolVariable", "name": "$UsingTimer", "value": true},
      {"type": "BoolVariable", "name": "$KilledByTime"}, {"type": "BoolVariable", "name": "$Active"},
      {"type": "GameStateVariable", "name": "$State", "value": "Planning"},
      {"type": "EventObjectScriptable", "name": "$TimerDone"}])"));
    done = asset<EventObjectScriptable>("$TimerDone")->AddListener([this](const std::any&) { ++doneCalls; });
    build(R"({"entities": [{"name": "Clock", "components": [
      {"type": "RoundTimerController", "finalRoundLength": "@$Length", "reviveTime": "@$Revive",
       "OnTimerDone": "@$TimerDone", "timer": "@$Timer", "isEndlessMode": "@$Endless",
       "isUsingTimer": "@$UsingTimer", "WasKilledByTime": "@$KilledByTime", "IsTimerActive": "@$Active",
       "gameState": "@$State"}]},
      {"name": "ClockDisplay", "components": [{"type": "LevelTimerShower"}]}]})");
    clock = component<RoundTimerController>("Clock");
    timer = asset<FloatVariable>("$Timer");
    frames(1);
  }
  Subscription done;
  int doneCalls = 0;
  RoundTimerController* clock = nullptr;
  FloatVariable* timer = nullptr;
};

// 60 s are 3840 frames of 1/64 s, which subtract without rounding error, so the timer lands on
// exactly 0. The run-out is announced on the frame after that, which is why doneCalls is still 0
// at first and becomes 1 one frame later.
TEST_F(RoundClock, IdleAndFullUntilStartedThenRunsOutOnce) {
  make(1);
  EXPECT_FLOAT_EQ(timer->value, 60);
  EXPECT_FALSE(asset<BoolVariable>("$Active")->value);
  seconds(5);
  EXPECT_FLOAT_EQ(timer->value, 60) << "idle until StartTimer";

  asset<BoolVariable>("$KilledByTime")->SetValue(true);  // left over from an earlier round
  clock->StartTimer();
  EXPECT_TRUE(asset<BoolVariable>("$Active")->value);
  EXPECT_FALSE(asset<BoolVariable>("$KilledByTime")->value);
  seconds(60);
  EXPECT_FLOAT_EQ(timer->value, 0);
  EXPECT_EQ(doneCalls, 0);
  frames(1);
  EXPECT_EQ(doneCalls, 1);
  EXPECT_TRUE(asset<BoolVariable>("$KilledByTime")->value);
  EXPECT_TRUE(clock->isTimerDone);
  seconds(5);
  EXPECT_EQ(doneCalls, 1) << "the run-out is announced once";
  EXPECT_FLOAT_EQ(timer->value, 0) << "never below 0";
}

TEST_F(RoundClock, ReviveGivesReviveTimeBackAndTheClockRunsOutAgainOnce) {
  make(1);
  clock->StartTimer();
  seconds(60);
  frames(1);
  ASSERT_EQ(doneCalls, 1);

  // Reviving puts the 10 s of $Revive on the clock and adds them to the round length, 60 + 10 =
  // 70. It also clears isTimerDone, so the clock can run out and announce it a second time.
  clock->ReviveTimer();
  EXPECT_FLOAT_EQ(timer->value, 10);
  EXPECT_FLOAT_EQ(asset<FloatVariable>("$Length")->value, 70);
  EXPECT_FALSE(clock->isTimerDone);
  seconds(10);
  EXPECT_EQ(doneCalls, 1);
  frames(1);
  EXPECT_EQ(doneCalls, 2);
  seconds(3);
  EXPECT_EQ(doneCalls, 2);
}

// Each step runs one second and states what must be left: 60 falls to 59 and 58, holds through two
// steps, then falls to 57. The GameOver step keeps the time scale at 1, so the hold there comes
// from the state and not from stopped time.
TEST_F(RoundClock, RunsInEveryPlayingStateButHoldsWhilePausedOrOver) {
  make(1);
  clock->StartTimer();
  auto* state = asset<GameStateVariable>("$State");
  struct Step { GameState state; float timeScale; float expectLeft; };
  for (Step s : {Step{GameState::Planning, 1, 59}, Step{GameState::Moving, 1, 58}, Step{GameState::Pause, 0, 58},
                 Step{GameState::GameOver, 1, 58}, Step{GameState::Planning, 1, 57}}) {
    state->SetValue(s.state);
    engine.setTimeScale(s.timeScale);
    seconds(1);
    EXPECT_FLOAT_EQ(timer->value, s.expectLeft) << gameStateName(s.state);
  }
  EXPECT_EQ(doneCalls, 0);
}

// The timer is set to -1, a value a running clock would not leave there, so any write by
// StartTimer or by the following frames would show.
TEST_F(RoundClock, WorldWithoutLevelTimerLeavesClockAndDisplayInert) {
  make(3);
  asset<FloatVariable>("$Timer")->SetValue(-1);
  clock->StartTimer();
  seconds(2);
  EXPECT_EQ(doneCalls, 0);
  EXPECT_FLOAT_EQ(timer->value, -1);
  EXPECT_FALSE(asset<BoolVariable>("$Active")->value);
  EXPECT_EQ(scene.find("ClockDisplay"), nullptr) << "the clock display takes itself away";
}

// The clock component goes away while the display entity stays, the reverse of the world without a
// level timer, where the display is the one to go. The timer keeps the full 60 s because nothing
// has counted it down.
TEST_F(RoundClock, EndlessModeRemovesTheClockWhenItFirstRuns) {
  make(1, true);
  frames(1);
  EXPECT_EQ(component<RoundTimerController>("Clock"), nullptr);
  EXPECT_FLOAT_EQ(timer->value, 60);
  EXPECT_NE(scene.find("ClockDisplay"), nullptr);
}

// ------------------------------------------------------------------ last-seconds prompt

class LastSecondsPrompt : public RoundFlowFixture {
 protected:
  // No clock is built here: tests write $Timer themselves and it keeps that value while frames
  // run. It begins at 30, outside the last five seconds, so the prompt starts out empty.
  void SetUp() override {
    RoundFlowFixture::SetUp();
    makeWorlds(1);
    loadAssets(engine, names.apply(R"([{"type": "FloatVariable", "name": "$Timer", "value": 30},
      {"type": "BoolVariable", "name": "$UsingTimer", "value": true},
      {"type": "BoolVariable", "name": "$Started", "value": true}])"));
    build(R"({"entities": [{"name": "Prompt", "components": [{"type": "Label", "text": ""},
      {"type": "FadeGroup", "alpha": 0},
      {"type": "TimeLeftPromptController", "timerTime": "@$Timer", "isUsingTimer": "@$UsingTimer",
       "levelStarted": "@$Started", "timePrompt": ".", "group": ".", "fadeInTime": 0.2}]}]})");
    prompt = component<TimeLeftPromptController>("Prompt");
    label = component<Label>("Prompt");
    group = component<FadeGroup>("Prompt");
    timer = asset<FloatVariable>("$Timer");
    frames(1);
  }
  TimeLeftPromptController* prompt = nullptr;
  Label* label = nullptr;
  FadeGroup* group = nullptr;
  FloatVariable* timer = nullptr;
};

// Values are rounded up to whole seconds, so 3.2 shows 4 and 2.5 shows 3. lastPromptValue changes
// on the first frame, but the text is checked only after the flick, since the old figure fades out
// first. Going back up to 12 leaves the last five seconds, which hides the prompt and clears
// hasShown.
TEST_F(LastSecondsPrompt, FlicksEachWholeSecondInTheLastFive) {
  EXPECT_EQ(label->text, "");
  timer->SetValue(3.2f);
  frames(1);
  EXPECT_EQ(prompt->lastPromptValue, 4);
  seconds(0.4f);  // flick out 0.1 s, then in
  EXPECT_EQ(label->text, "4") << "3.2 s left shows 4";
  EXPECT_GT(group->alpha, 0.9f);
  EXPECT_TRUE(prompt->hasShown);

  timer->SetValue(2.5f);
  seconds(0.4f);
  EXPECT_EQ(label->text, "3");

  timer->SetValue(12);  // time given back
  seconds(0.4f);
  EXPECT_FALSE(prompt->hasShown);
  EXPECT_LT(group->alpha, 0.01f);
}

TEST_F(LastSecondsPrompt, GoesWhenTheClockRunsOut) {
  // These round up to 3, 2 and 1, and 0.3 s each is time enough for the flick to bring in the new
  // figure.
  for (float left : {2.9f, 1.9f, 0.9f}) {
    timer->SetValue(left);
    seconds(0.3f);
  }
  EXPECT_EQ(label->text, "1");
  timer->SetValue(0);  // time out: no "0" stays behind the end screen
  seconds(0.5f);
  EXPECT_NE(label->text, "0");
  EXPECT_FALSE(prompt->hasShown);
  EXPECT_LT(group->alpha, 0.01f);
}

// A timer of 2 would normally show a prompt, so the empty label is due to the flags. They are
// tried one at a time: $Started is put back to true before $UsingTimer is turned off.
TEST_F(LastSecondsPrompt, SilentBeforeTheLevelStartsOrWithoutTimer) {
  asset<BoolVariable>("$Started")->SetValue(false);
  timer->SetValue(2);
  seconds(0.5f);
  EXPECT_EQ(label->text, "");
  asset<BoolVariable>("$Started")->SetValue(true);
  asset<BoolVariable>("$UsingTimer")->SetValue(false);
  seconds(0.5f);
  EXPECT_EQ(label->text, "");
}

// ------------------------------------------------------------------ 24-hour countdown

TEST(DayCountdownFormat, TwoDigitFieldsUnderADayAndFullDayOtherwise) {
  struct Case { int64_t span; const char* shown; };
  // Spans of a day or more stop at 24:00:00 and negative ones at 00:00:00. In between the span is
  // split into fields: 25509 s is 7 h, 5 min and 9 s.
  for (Case c : {Case{25 * 3600, "24:00:00"}, Case{24 * 3600, "24:00:00"}, Case{24 * 3600 - 1, "23:59:59"},
                 Case{7 * 3600 + 5 * 60 + 9, "07:05:09"}, Case{59, "00:00:59"}, Case{0, "00:00:00"},
                 Case{-(3600 + 5 * 60 + 9), "00:00:00"}})
    EXPECT_EQ(AvailableTimeController::formatSpan(c.span), c.shown) << c.span;
}

// Puts a hand-driven clock in place of the wall clock, so that hours pass without waiting. The
// clock starts at kEpoch with an offset of two hours from UTC, so a countdown that mixed in local
// time would be two hours out.
class DayCountdown : public RoundFlowFixture {
 protected:
  void SetUp() override {
    RoundFlowFixture::SetUp();
    Engine::current().system<WallClock>().use(&manual);
  }
  void TearDown() override {
    // Takes the manual clock out of use before the fixture is destroyed, because the clock is a
    // member of the fixture and the system would otherwise be left pointing at it.
    Engine::current().system<WallClock>().use(nullptr);
    RoundFlowFixture::TearDown();
  }
  ManualClock manual{fromUnixSeconds(kEpoch), std::chrono::hours(2)};
  static constexpr int64_t kEpoch = 1703980800;  // a multiple of 128: exact through a float
};

TEST_F(DayCountdown, ShowsTimeLeftUntilADayAfterTheStoredTimeOnTheWallClock) {
  loadAssets(engine, names.apply(R"([{"type": "PlayerPrefIntVariable", "name": "$LastClaim", "ID": "$LastClaim"}])"));
  asset<PlayerPrefIntVariable>("$LastClaim")->SetValue(static_cast<int>(kEpoch));
  build(R"({"entities": [{"name": "Countdown", "components": [{"type": "Label"},
    {"type": "AvailableTimeController", "textMesh": ".", "lastEpoch": "@$LastClaim"}]}]})");
  auto* label = component<Label>("Countdown");
  frames(1);
  EXPECT_EQ(label->text, "24:00:00") << "just claimed: a whole day left";
  // 16:54:51 after the claim, 24:00:00 less that leaves 07:05:09.
  manual.advance(std::chrono::hours(16) + std::chrono::minutes(54) + std::chrono::seconds(51));
  frames(1);
  EXPECT_EQ(label->text, "07:05:09");
  // Now 24:54:51 have passed, so the span is negative and is shown as zero.
  manual.advance(std::chrono::hours(8));
  frames(1);
  EXPECT_EQ(label->text, "00:00:00") << "past due: the reward is waiting";

  // The stored time is read exactly (a float read-back rounded it to a multiple of 128 s), and the
  // local offset of the clock plays no part.
  asset<PlayerPrefIntVariable>("$LastClaim")->SetValue(static_cast<int>(kEpoch + 50));
  // 3600 - 50 = 3550 s have passed since the stored time, and 86400 - 3550 = 82850 s is 23:00:50.
  // A stored time rounded down to kEpoch would give 23:00:00 instead.
  manual.set(fromUnixSeconds(kEpoch + 3600));
  frames(1);
  EXPECT_EQ(label->text, "23:00:50");
  // Only the offset changes, from +2 to -9 hours; the instant stays the same, and so must the
  // text.
  manual.setUtcOffset(std::chrono::hours(-9));
  frames(1);
  EXPECT_EQ(label->text, "23:00:50");
}

}  // namespace
}  // namespace dl::test
