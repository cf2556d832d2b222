// The round as a player meets it, on the real scenes headless with a scripted finger: leaving a paused
// round, reviving after each way of losing, a move-limited world played to its end, the back key,
// Continue towards a locked world, the clocks, presses that end over buttons or never move, the
// quick-press hint, and the HUD clear of the arena on three window shapes.
#include <algorithm>
#include <set>

#include "engine/core/Scene.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/Objects/Enemies/Movement/SingleDirectionEnemyMovementController.h"
#include "game/HelperScripts/Presentation/UiTweens.h"
#include "game/Objects/Player/PointerHandler.h"
#include "game/Objects/Player/SegmentBars.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/WaveSystem/ArenaLayoutCheck.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

// In the 540 by 960 window, y 720 lies 240 pixels below the centre, which makes 50 pixels one
// world unit. Screen y grows downwards and world y upwards.
constexpr Vec2 kPress{270, 720};  // world (0, -4.8): in the arena, clear of the HUD

// Adds scene lookups and waiting helpers to the shared round fixture. World 1 is selected by
// default; a test that needs other preferences sets them before Open().
class RoundPlay : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    // Written after the base SetUp and before any Open(), so the round that opens is World 1.
    prefs.setInt("selectedCreatureID", 1);
  }
  void TearDown() override {
    // A test may end while the round is paused with time scale 0, so normal time is restored
    // before the base tears down.
    engine.setTimeScale(1);
    RoundScene::TearDown();
  }
  bool open(const char* scene) const { return engine.sceneByName(scene).valid(); }
  // An entity of any open scene by its path from its scene's root.
  Entity* inScene(const char* scene, const std::string& path) {
    Scene* s = engine.scene(scene);
    if (!s) return nullptr;
    // Splits at the first slash: "Canvas/Panel/GoalLine" looks for a root named Canvas and then
    // its child path "Panel/GoalLine". Without a slash, npos makes substr return the whole path
    // and the root itself is the answer.
    const size_t slash = path.find('/');
    for (Entity* root : s->roots())
      if (root->name() == path.substr(0, slash))
        return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
    return nullptr;
  }
  // Plans one upward dash and launches it. A failed ASSERT leaves only this helper, not the
  // calling test, so callers check the state again where it matters.
  void launchAChain() {
    ASSERT_EQ(state(), GameState::Planning);
    drag(kPress, {0, 6});
    click("Canvas/HUD/Launch");
    ASSERT_EQ(state(), GameState::Moving);
  }
  float clock() { return get<FloatVariable>("RoundTimer")->value; }
  // Frames until `scene` is open (at most `limit`); whether it opened.
  bool runUntilOpen(const char* scene, int limit = 400) {
    // Stops at the first frame on which the scene is open, and runs none if it already is. The
    // limit turns a scene that never opens into a failure instead of a hang.
    for (int i = 0; i < limit && !open(scene); ++i) frames(1);
    return open(scene);
  }
  bool pointerShown() { return find("Pointer")->getComponent<LineRenderer>()->enabled(); }
};

// ------------------------------------------------------------------ leaving a paused round

struct LeaveCase {
  const char* name;
  // When true, the clock is set to zero after the menu button is pressed, so an end of round
  // competes with the leaving.
  bool clockRunsOutDuringTheFade;
};

class RoundLeave : public RoundPlay, public ::testing::WithParamInterface<LeaveCase> {};

// Checks every frame of the fade, not just its result, because a round that wakes up briefly would
// look fine once the menu is open.
TEST_P(RoundLeave, APausedRoundLeftForTheMenuStaysFrozenAndOpensNoEndScreen) {
  Open();
  launchAChain();
  click("Canvas/HUD/Pause");
  ASSERT_EQ(state(), GameState::Pause);
  // Taken after the pause, so any later movement means the frozen round ran on.
  const Vec3 at = player->position();
  bool endScreenSeen = false;
  click("Canvas/PauseMenu/Buttons/Menu");
  EXPECT_EQ(state(), GameState::Pause) << "the menu button does not resume the round first";
  if (GetParam().clockRunsOutDuringTheFade) get<FloatVariable>("RoundTimer")->SetValue(0);
  for (int i = 0; i < 300 && open("Round"); ++i) {
    frames(1);
    // The frame just run may have removed the round. The player and the frozen time scale belong
    // to it, so neither may be checked after that.
    if (!open("Round")) break;
    // Remembered across frames, since an end screen could open and vanish again together with the
    // round.
    endScreenSeen = endScreenSeen || open("GameOver") || open("Victory");
    EXPECT_EQ(engine.time().timeScale, 0) << "the round being left stays frozen";
    expectAt(player->position(), at, 1e-6f);
  }
  EXPECT_FALSE(open("Round")) << "the fade took the round away";
  ASSERT_TRUE(runUntilOpen("MainMenu"));
  // Another 60 frames give a delayed end screen time to appear before the final check.
  frames(60);
  EXPECT_FALSE(endScreenSeen || open("GameOver") || open("Victory"));
  EXPECT_EQ(engine.time().timeScale, 1) << "the menu runs";
}

INSTANTIATE_TEST_SUITE_P(RoundPlay, RoundLeave,
                         ::testing::Values(LeaveCase{"Plain", false}, LeaveCase{"ClockRunsOut", true}),
                         [](const auto& i) { return std::string(i.param.name); });

// ------------------------------------------------------------------ reviving

TEST_F(RoundPlay, AReviveAfterTheLastLifeKeepsTheTimeLeftAndAddsAHeart) {
  Open();
  seconds(2);
  const float length = get<FloatVariable>("FinalRoundLength")->value;
  // With one life left, a single OnLoseLife() ends the round.
  get<IntVariable>("PlayerLives")->SetValue(1);
  death->OnLoseLife();
  ASSERT_EQ(state(), GameState::GameOver);
  // Read after the death, so the comparison below is with the time left at that moment and not
  // with the round's length.
  const float left = clock();
  ASSERT_GT(left, 30);
  ASSERT_TRUE(runUntilOpen("GameOver"));
  // The end screen gets a second to come in before its button is pressed.
  seconds(1);
  click("Canvas/Panel/Buttons/Revive");
  ASSERT_TRUE(watchAd());
  // The revive does not take effect at once after the ad, so the state is polled for up to 200
  // frames.
  for (int i = 0; i < 200 && state() != GameState::Planning; ++i) frames(1);
  ASSERT_EQ(state(), GameState::Planning);
  // The tolerance covers the few frames the clock may have run since the revive.
  EXPECT_NEAR(clock(), left, 0.1f) << "a revive after a death by lives takes no time away";
  EXPECT_FLOAT_EQ(get<FloatVariable>("FinalRoundLength")->value, length);
  // The last life was lost, so the one counted here is the heart the revive added.
  EXPECT_EQ(lives(), 1);
  EXPECT_FALSE(get<BoolVariable>("WasKilledByTime")->value);
}

TEST_F(RoundPlay, AReviveAfterTheClockRanOutGivesTheReviveTimeAndNoHeartOverTheMaximum) {
  Open();
  // Starting with all three hearts is the point: one added without a limit would show as 4.
  ASSERT_EQ(lives(), 3);
  // Leaves 0.05 s on the clock, which the next 0.2 s run out without any life being lost.
  get<FloatVariable>("RoundTimer")->SetValue(0.05f);
  seconds(0.2f);
  ASSERT_EQ(state(), GameState::GameOver);
  ASSERT_TRUE(runUntilOpen("GameOver"));
  seconds(1);
  click("Canvas/Panel/Buttons/Revive");
  ASSERT_TRUE(watchAd());
  for (int i = 0; i < 200 && state() != GameState::Planning; ++i) frames(1);
  ASSERT_EQ(state(), GameState::Planning);
  EXPECT_NEAR(clock(), get<FloatVariable>("ReviveTime")->value, 0.2f);
  EXPECT_EQ(lives(), 3) << "hearts stop at the profile's maximum";
  EXPECT_EQ(get<IntVariable>("PlayerMaxLives")->value, 3);
}

// Guards against a revive flag carried over from a round that never reached a second end screen.
TEST_F(RoundPlay, ARoundStartsWithItsReviveOnOffer) {
  // Has to be set before Open(), because the opening of the round is what must clear it.
  get<BoolVariable>("HasRevived")->SetValue(true);  // a revived round left through the pause menu
  Open();
  EXPECT_FALSE(get<BoolVariable>("HasRevived")->value);
  get<IntVariable>("PlayerLives")->SetValue(1);
  death->OnLoseLife();
  ASSERT_TRUE(runUntilOpen("GameOver"));
  frames(5);
  Entity* revive = inScene("GameOver", "Canvas/Panel/Buttons/Revive");
  ASSERT_NE(revive, nullptr);
  EXPECT_TRUE(revive->activeSelf()) << "the first end screen of a round offers its revive";
  EXPECT_NE(inScene("GameOver", "Canvas/Panel/GoalLine"), nullptr) << "World 1 shows its kill goal";
}

// ------------------------------------------------------------------ a move-limited world

class MoveLimitedRound : public RoundPlay {
 protected:
  // The base selects World 1 first and this overrides it, so the order of the two matters.
  void SetUp() override {
    RoundPlay::SetUp();
    prefs.setInt("selectedCreatureID", 2);
    world = get<CreatureInformation>("World2");
    // The test edits the world asset itself, so its own limits are kept here and put back in
    // TearDown.
    savedMoves = world->MaxNumberOfMoves;
    savedGoal = world->killsToWin;
    world->MaxNumberOfMoves = 3;
  }
  void TearDown() override {
    get<BoolVariable>("CanDestroyEnemies")->SetValue(true);
    // Put back before the base TearDown, while the asset pointer is still in use by the fixture.
    world->MaxNumberOfMoves = savedMoves;
    world->killsToWin = savedGoal;
    RoundPlay::TearDown();
  }
  std::string movesShown() { return find("Canvas/HUD/Moves/Value")->getComponent<Label>()->text; }
  CreatureInformation* world = nullptr;
  int savedMoves = 0, savedGoal = 0;
};

TEST_F(MoveLimitedRound, TheLastChainRunsAndARoundWithoutScoreIsNotWon) {
  // With no kill goal, the missing score is the only thing left that can deny the victory.
  world->killsToWin = 0;
  Open();
  get<BoolVariable>("CanDestroyEnemies")->SetValue(false);  // a round that scores nothing
  ASSERT_NE(find("Canvas/HUD/Moves"), nullptr);
  EXPECT_TRUE(find("Canvas/HUD/Moves")->activeSelf());
  EXPECT_EQ(movesShown(), "3");
  // Three chains against a limit of three. The move count goes up when a chain has run, not at
  // launch: during the first it is 0, after it 1, and the HUD then shows 3 - 1 = 2.
  for (int move = 1; move <= 3; ++move) {
    launchAChain();
    EXPECT_EQ(get<IntVariable>("NumberOfMoves")->value, move - 1) << "a launch is not yet a move";
    // Counts the frames the chain runs. The cap of 600 stops a chain that never ends, and the
    // check for more than 10 rejects one that ended at once without moving.
    int moving = 0;
    while (state() == GameState::Moving && moving < 600) {
      frames(1);
      ++moving;
    }
    EXPECT_GT(moving, 10) << "chain " << move << " ran";
    EXPECT_EQ(get<IntVariable>("NumberOfMoves")->value, move);
    // After the third chain the state is GameOver, so planning is expected only for the first two.
    if (move < 3) {
      EXPECT_EQ(state(), GameState::Planning);
      EXPECT_EQ(movesShown(), std::to_string(3 - move));
    }
  }
  EXPECT_EQ(state(), GameState::GameOver) << "the third chain, once run, ends the round";
  EXPECT_EQ(movesShown(), "0");
  seconds(2);
  EXPECT_TRUE(open("GameOver")) << "no score, no victory";
  EXPECT_FALSE(open("Victory"));
}

// One way a finished level can end: the world's kill goal, the kills made, and whether that counts
// as a win. A goal of 0 stands for a world without one.
struct WinCase {
  const char* name;
  int goal;
  float kills;
  bool won;
};

class MoveLimitedWin : public MoveLimitedRound, public ::testing::WithParamInterface<WinCase> {};

TEST_P(MoveLimitedWin, AFinishedLevelIsWonWithAScoreAndItsKillGoal) {
  // One move replaces the base fixture's three, so a single chain finishes the level. TearDown
  // still restores the values saved before either change.
  world->MaxNumberOfMoves = 1;
  world->killsToWin = GetParam().goal;
  Open();
  get<BoolVariable>("CanDestroyEnemies")->SetValue(false);  // the kills are the case's own
  EXPECT_EQ(get<IntVariable>("NumberOfEnemiesThatNeedToBeKilled")->value, GetParam().goal);
  launchAChain();
  // Score and kills are written while the chain is running, because the result is decided when it
  // ends. The score is 40 in every case, so only the goal separates them: 4 of 4 wins, 3 of 4 does
  // not.
  get<FloatVariable>("CurrentScore")->SetValue(40);
  get<FloatVariable>("NumberOfEnemiesKilled")->SetValue(GetParam().kills);
  for (int i = 0; i < 600 && state() == GameState::Moving; ++i) frames(1);
  ASSERT_EQ(state(), GameState::GameOver);
  seconds(2);
  EXPECT_EQ(open("Victory"), GetParam().won);
  EXPECT_EQ(open("GameOver"), !GetParam().won);
  // Looked up on the screen that is expected to be open; on the other one the lookup would give
  // null whatever the goal.
  Entity* goal = inScene(GetParam().won ? "Victory" : "GameOver", "Canvas/Panel/GoalLine");
  EXPECT_EQ(goal != nullptr, GetParam().goal > 0) << "the end screen shows the goal where the world has one";
}

INSTANTIATE_TEST_SUITE_P(RoundPlay, MoveLimitedWin,
                         ::testing::Values(WinCase{"NoGoal", 0, 0, true}, WinCase{"GoalMet", 4, 4, true},
                                           WinCase{"GoalMissed", 4, 3, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The counter's entity still exists in such a world and is only switched off.
TEST_F(RoundPlay, AWorldWithoutAMoveLimitShowsNoMoves) {
  Open();
  EXPECT_FALSE(find("Canvas/HUD/Moves")->activeSelf());
}

// ------------------------------------------------------------------ back key

TEST_F(RoundPlay, BackPausesTheRunningCreatureAndResumesFromThePauseMenu) {
  Open();
  input.scripted().back();
  frames(1);
  EXPECT_EQ(state(), GameState::Planning) << "planning is not paused";
  launchAChain();
  input.scripted().back();
  frames(1);
  EXPECT_EQ(state(), GameState::Pause);
  EXPECT_TRUE(find("Canvas/PauseMenu")->activeSelf());
  // A few frames keep the two back presses apart, so the second is read as a new press on the open
  // menu.
  frames(5);
  input.scripted().back();
  frames(1);
  EXPECT_EQ(state(), GameState::Moving);
  EXPECT_EQ(engine.time().timeScale, 1);
}

// The second press has to dismiss the question and not confirm it; only Accept() quits.
TEST_F(RoundPlay, BackOnTheMainMenuAsksBeforeQuitting) {
  ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
  frames(60);
  // Collects the pop-ups afresh on each call, because they come and go between presses. Entities
  // already marked destroyed may still be visited, so they are left out.
  auto popUps = [&] {
    std::vector<AcceptPopUpController*> out;
    engine.forEachEntity([&](Entity& e) {
      if (auto* p = e.getComponent<AcceptPopUpController>(); p && !e.isDestroyed()) out.push_back(p);
    });
    return out;
  };
  input.scripted().back();
  frames(2);
  ASSERT_EQ(popUps().size(), 1u) << "back offers to quit";
  EXPECT_FALSE(engine.quitRequested());
  input.scripted().back();  // back again: no
  frames(10);
  EXPECT_TRUE(popUps().empty());
  EXPECT_FALSE(engine.quitRequested());
  input.scripted().back();
  frames(2);
  // Exactly one pop-up must be open before the first element is used below.
  ASSERT_EQ(popUps().size(), 1u);
  popUps()[0]->Accept();
  frames(2);
  EXPECT_TRUE(engine.quitRequested());
}

// ------------------------------------------------------------------ Continue and a locked world

TEST_F(RoundPlay, ContinueNeverOpensALockedWorld) {
  // Set before Open(), so the second world is locked for the whole test.
  prefs.setInt("world2.missionsCompleted", 0);  // the second world needs missions
  Open();
  // The victory screen is laid over the running round by hand, since only its Continue button
  // matters here.
  ASSERT_TRUE(engine.loadSceneNow("Victory", LoadMode::Additive));
  seconds(1.5f);
  click("Canvas/Panel/Buttons/Continue");
  seconds(3);
  // The default of 0 differs from the expected 1, so a lost preference would fail as well.
  EXPECT_EQ(prefs.getInt("selectedCreatureID", 0), 1) << "the selection stays on the world played";
  EXPECT_TRUE(open("MainMenu"));
  EXPECT_FALSE(open("Round"));
}

// ------------------------------------------------------------------ the clocks

TEST_F(RoundPlay, TheHudClockAndTheLastSecondsCountdownShowTheSameSecond) {
  Open();
  Label* hud = find("Canvas/HUD/ClockDisplay/Value")->getComponent<Label>();
  Label* big = find("Canvas/TimeLeft")->getComponent<Label>();
  // Both labels round up, so 4.5 shows 5 and 0.7 shows 1. 2.05 is chosen to cross a whole second
  // during the wait: it is near 1.89 when read, which shows 2 and not 3.
  for (float left : {4.5f, 3.3f, 2.05f, 0.7f}) {
    get<FloatVariable>("RoundTimer")->SetValue(left);
    seconds(0.16f);  // the countdown flicks out and back in
    EXPECT_EQ(hud->text, big->text) << "with " << left << " s left";
    // The expected text comes from the clock as it stands after the wait, not from the value set
    // before it.
    EXPECT_EQ(hud->text, std::to_string(static_cast<int>(std::ceil(clock()))));
  }
}

// ------------------------------------------------------------------ presses

TEST_F(RoundPlay, AStationaryTapLeavesNoPressAndNoButtonsBehind) {
  Open();
  // Pressed and released on the same spot, so the press never becomes a drag.
  input.scripted().press(kPress);
  frames(10);
  input.scripted().release();
  frames(2);
  EXPECT_FALSE(planner->hasPressedDown);
  EXPECT_FALSE(pointerShown());
  // The buttons' entities stay in the scene, so being hidden is judged by whether their group
  // takes input.
  EXPECT_FALSE(find("Canvas/HUD/Undo")->getComponent<FadeGroup>()->interactable) << "no UNDO without a dash";
  EXPECT_FALSE(find("Canvas/HUD/Launch")->getComponent<FadeGroup>()->interactable) << "no GO! without a dash";
  drag(kPress, {2, 3});
  ASSERT_EQ(planner->stepPositions.size(), 1u) << "the next drag is a dash";
  click("Canvas/HUD/Undo");
  EXPECT_TRUE(planner->stepPositions.empty()) << "and UNDO takes it back";
}

TEST_F(RoundPlay, ADragReleasedOverAButtonLeavesTheRealAimAndStamina) {
  Open();
  drag(kPress, {1, 3});  // one dash first, so UNDO and GO! are shown
  ASSERT_EQ(planner->stepPositions.size(), 1u);
  // Each pass must add one dash and do nothing else. A button that took the release as a click
  // would undo the dash, launch the chain or pause the round, and one of the last two checks would
  // fail.
  for (const char* button : {"Canvas/HUD/Undo", "Canvas/HUD/Launch", "Canvas/HUD/Pause"}) {
    // Read inside the loop, so it is the button's place on the screen at the moment of the drag.
    const RectF r = find(button)->getComponent<RectTransform>()->screenRect();
    const Vec2 over{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const size_t before = planner->stepPositions.size();
    input.scripted().press(kPress);
    frames(1);
    // 20 pixels right and 60 up are 0.4 and 1.2 world units, enough to begin an aim before the
    // finger moves on to the button.
    input.scripted().moveTo({kPress.x + 20, kPress.y - 60});
    // The press is held for these frames because one that is too quick is rejected and leaves no
    // dash.
    frames(25);
    input.scripted().moveTo(over);
    frames(1);
    input.scripted().release();
    frames(2);
    EXPECT_FALSE(planner->hasPressedDown) << button;
    EXPECT_FALSE(pointerShown()) << "no aim line left over " << button;
    // While aiming, the bar shows a preview of the cost; after the release it has to agree again
    // with the stamina really left.
    EXPECT_NEAR(get<FloatVariable>("LiveStamina")->value, stamina(), 1e-4f) << "the bar shows the stamina left";
    EXPECT_EQ(planner->stepPositions.size(), before + 1) << "the drag became its dash";
    ASSERT_EQ(state(), GameState::Planning);
  }
}

TEST_F(RoundPlay, AQuickPressShowsTheHoldThenDragHintInTheChosenLanguage) {
  Open();
  FadeGroup* hint = find("Canvas/HUD/DashHint")->getComponent<FadeGroup>();
  EXPECT_EQ(hint->alpha, 0);
  // The short third argument makes the same drag too quick, so no dash is planned and the hint is
  // called up instead.
  drag(kPress, {0, 5}, 0.2f);
  EXPECT_TRUE(planner->stepPositions.empty());
  seconds(0.3f);
  EXPECT_GT(hint->alpha, 0.9f) << "the hint shows after a rejected quick press";
  EXPECT_EQ(find("Canvas/HUD/DashHint")->getComponent<Label>()->text, "Hold, then drag");
  seconds(3);
  EXPECT_LT(hint->alpha, 0.05f) << "and goes again";
  drag(kPress, {0, 5});  // a proper one shows none
  seconds(0.3f);
  EXPECT_LT(hint->alpha, 0.05f);
  EXPECT_EQ(localization.text("ROUND_HOLD_THEN_DRAG"), "Hold, then drag");
  // The language is changed last, because the label check above expects the English text.
  ASSERT_TRUE(localization.setLanguage("de"));
  EXPECT_EQ(localization.text("ROUND_HOLD_THEN_DRAG"), "Halten, dann ziehen");
}

// ------------------------------------------------------------------ layout

struct ScreenCase {
  const char* name;
  int w, h;
};

class RoundLayout : public RoundPlay, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // Input, camera and UI each keep their own screen size. All three must agree, or touches, arena
  // and HUD would be placed for different windows.
  void SetUp() override {
    RoundPlay::SetUp();
    input.setWindowSize(GetParam().w, GetParam().h);
    Camera2D::setScreenSize(GetParam().w, GetParam().h);
    UiScreen::setSize(GetParam().w, GetParam().h);
  }
  void TearDown() override {
    // These sizes are static and outlive the fixture, so they go back to the 540 by 960 window
    // that the other tests' coordinates assume.
    Camera2D::setScreenSize(540, 960);
    UiScreen::setSize(540, 960);
    RoundPlay::TearDown();
  }
};

TEST_P(RoundLayout, TheHudNeverCoversTheArena) {
  Open();
  drag(kPress, {1, 3});  // UNDO and GO! come in
  seconds(1);
  auto* bounds = find("Arena")->getComponent<ArenaBounds>();
  ASSERT_NE(bounds, nullptr);
  Camera2D* cam = Camera2D::main();
  const Vec2 a = cam->worldToScreen(bounds->min), b = cam->worldToScreen(bounds->max);
  // World y and screen y run in opposite directions, so the arena's minimum corner is not its top
  // left on the screen. Sorting the values makes the rectangle independent of that.
  const float left = std::min(a.x, b.x), right = std::max(a.x, b.x), top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  // Half a pixel of tolerance absorbs rounding in the projection.
  EXPECT_GE(left, -0.5f);
  EXPECT_LE(right, GetParam().w + 0.5f);
  EXPECT_GE(top, -0.5f);
  EXPECT_LE(bottom, GetParam().h + 0.5f) << "the whole arena is on the screen";
  int checked = 0;
  for (Entity* e : find("Canvas/HUD")->children()) {
    if (!e->activeInHierarchy()) continue;
    auto* rt = e->getComponent<RectTransform>();
    if (!rt || e->name() == "DoubleTap" || e->name() == "DashHint") continue;  // prompts over the arena, never pressed
    const RectF r = rt->screenRect();
    if (r.w <= 0 || r.h <= 0) continue;
    ++checked;
    // One pixel of slack on each side lets a HUD element touch the arena's edge. With the arena's
    // top at 100, an element ending at 101 passes and one ending at 102 counts as covering it.
    const bool overlaps = r.x < right - 1 && r.x + r.w > left + 1 && r.y < bottom - 1 && r.y + r.h > top + 1;
    EXPECT_FALSE(overlaps) << e->name() << " covers the arena";
    EXPECT_GE(r.x, -0.5f) << e->name();
    EXPECT_LE(r.x + r.w, GetParam().w + 0.5f) << e->name() << " is off the screen";
  }
  // Hidden and empty elements are skipped above, so this makes sure the loop really looked at a
  // HUD and did not pass on nothing.
  EXPECT_GE(checked, 8);
}

INSTANTIATE_TEST_SUITE_P(RoundPlay, RoundLayout,
                         ::testing::Values(ScreenCase{"Phone9x16", 540, 960}, ScreenCase{"Tablet3x4", 720, 960},
                                           ScreenCase{"Tall9x20", 432, 960}),
                         [](const auto& i) { return std::string(i.param.name); });

// Runs the checker over the game's own content; the next test shows that the checker does report
// bad positions.
TEST(RoundContent, EverySpawnPositionOfTheArenasLiesInTheirPlayableArea) {
  std::vector<std::string> errors;
  EXPECT_EQ(checkArenaLayouts(dl::test::contentDir(), &errors), 0);
  for (auto& e : errors) ADD_FAILURE() << e;
}

// Builds a small content folder with one good and two bad positions. The margin of 0.5 narrows the
// arena's y range from -7..6 to -6.5..5.5. With the template's own offset of -1, Ok lies at y 1,
// UnderTheButtons at -7 and Post at 6. Without that offset, -6 would pass, so parent positions
// have to be added up.
TEST(RoundContent, ASpawnPositionUnderTheHudIsReported) {
  namespace fs = std::filesystem;
  // The process ID keeps test runs that share the temporary folder apart, and the removal below
  // clears what an earlier run with the same ID left.
  fs::path root = fs::temp_directory_path() / ("dashline-arena-check-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "templates/arenas");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the checker reads it.
  std::ofstream(root / "scenes/Round.json")
      << R"({"entities": [{"name": "Arena", "components": [{"type": "ArenaBounds", "min": [-5, -7], "max": [5, 6], "margin": 0.5}]}]})";
  std::ofstream(root / "templates/arenas/Low.json") << R"({"name": "Low", "position": [0, -1, 0], "children": [
      {"name": "Spawns", "tag": "SpawnPositions", "children": [{"name": "Ok", "position": [1, 2, 0]},
                                                              {"name": "UnderTheButtons", "position": [3, -6, 0]}]},
      {"name": "Patrol", "components": [{"type": "StaticEnemySpawner"}], "children": [{"name": "Post", "position": [0, 7, 0]}]}]})";
  std::vector<std::string> errors;
  EXPECT_EQ(checkArenaLayouts(root, &errors), 2);
  ASSERT_EQ(errors.size(), 2u);
  // The path counts from zero: the second child of the first group. Searching for it leaves the
  // wording of the message free.
  EXPECT_NE(errors[0].find("templates/arenas/Low.json: /children/0/children/1"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("/children/1/children/0"), std::string::npos) << errors[1];
  fs::remove_all(root / "scenes/Round.json");
  std::ofstream(root / "scenes/Round.json") << R"({"entities": [{"name": "Arena"}]})";
  // Without bounds there is nothing to measure against, so the count is one error and not the two
  // positions again. The error list is optional and may be null.
  EXPECT_EQ(checkArenaLayouts(root, nullptr), 1) << "a round without bounds cannot be checked: an error";
  fs::remove_all(root);
}

// ------------------------------------------------------------------ segmented bars

TEST_F(RoundPlay, ThePauseMenuShowsTheStatsAsRowsOfFiveDots) {
  // Stats are written before Open(), so the round starts with them. Each bar stands for five
  // points: 12 fills bars 0 and 1, lights two dots of bar 2 and leaves bar 3 dark.
  prefs.setInt("speedStat", 12);
  prefs.setInt("staminaStat", 0);
  Open();
  launchAChain();
  click("Canvas/HUD/Pause");
  frames(2);
  auto bar = [&](const char* row, int i) {
    return find("Canvas/PauseMenu/Stats/" + std::string(row) + "/Bar" + std::to_string(i))->getComponent<DotsBar>();
  };
  // Counts the dots that are both active and in the lit colour. A full bar is shown by a separate
  // object, which is why bars 0 and 1 are checked through fullBarInstance instead.
  auto lit = [&](DotsBar* b) {
    int n = 0;
    for (auto& d : b->progressBarInstance) n += d->entity().activeSelf() && d->color == DotsBar::kLit ? 1 : 0;
    return n;
  };
  EXPECT_TRUE(bar("Speed", 0)->fullBarInstance->activeSelf());
  EXPECT_TRUE(bar("Speed", 1)->fullBarInstance->activeSelf());
  EXPECT_FALSE(bar("Speed", 2)->fullBarInstance->activeSelf());
  EXPECT_EQ(lit(bar("Speed", 2)), 2) << "12 is two full bars and two dots";
  EXPECT_EQ(lit(bar("Speed", 3)), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(bar("Stamina", i)->fullBarInstance->activeSelf());
    EXPECT_EQ(lit(bar("Stamina", i)), 0) << "no stamina upgrade: every dot grey";
  }
}

TEST_F(RoundPlay, TheComboMeterLightsOneSegmentPerKillOfTheChain) {
  Open();
  auto* segments = find("Canvas/HUD/Combo/Segments")->getComponent<BarController>();
  ASSERT_EQ(segments->colorTweens.size(), 3u);
  // A segment counts only when its colour equals the tween's end colour exactly, so the tweens
  // must have finished; that is what the 0.3 s waits are for.
  auto litCount = [&] {
    int n = 0;
    for (auto& t : segments->colorTweens) n += t->image->color == t->color2 ? 1 : 0;
    return n;
  };
  get<FloatVariable>("CurrentCombo")->SetValue(2);
  seconds(0.3f);
  EXPECT_EQ(litCount(), 2);
  // Going back to 0 shows that segments are switched off again and not only added.
  get<FloatVariable>("CurrentCombo")->SetValue(0);
  seconds(0.3f);
  EXPECT_EQ(litCount(), 0);
}

// ------------------------------------------------------------------ crash effects

TEST_F(RoundPlay, ASpikeCrashBurstsOnlyWhereTheCreatureCrashed) {
  Open();
  drag(kPress, {5, 6.5f});  // up and right into the right-hand spikes
  click("Canvas/HUD/Launch");
  ASSERT_EQ(state(), GameState::Moving);
  // Stops on the first frame a life is lost, so the position read shortly after is still close to
  // the crash.
  for (int i = 0; i < 150 && lives() == 3; ++i) frames(1);
  ASSERT_EQ(lives(), 2) << "the creature crashed into the spikes";
  frames(3);
  const Vec2 crash = player->position().xy();
  // Needed for the distance check below to mean something: a particle at the centre is then more
  // than 3 units away and fails the limit of 2.5.
  ASSERT_GT(crash.length(), 3) << "the crash is far from the arena's centre";
  size_t particles = 0;
  engine.forEachEntity([&](Entity& e) {
    auto* emitter = e.getComponent<ParticleEmitter>();
    if (!emitter || !e.activeInHierarchy()) return;
    bool crashEffect = false;  // the crash bursts come from the arena's effect pool
    // Climbs through the parents until the pool's holder is found, so emitters elsewhere in the
    // round are not measured.
    for (const Entity* up = e.parent(); up && !crashEffect; up = up->parent()) crashEffect = up->name() == "EffectHolder";
    if (!crashEffect) return;
    for (const auto& p : emitter->particles()) {
      ++particles;
      EXPECT_LT((p.position - crash).length(), 2.5f) << "a burst particle far from the crash, at " << p.position.x << ", "
                                                      << p.position.y;
    }
  });
  // With no particles at all the distance check would never run, so at least one is required.
  EXPECT_GT(particles, 0u);
}

// ------------------------------------------------------------------ enemy headings

TEST_F(RoundPlay, SingleDirectionEnemiesSetOffAlongDifferentHeadings) {
  Open();
  // A set, so enemies with the same rounded heading count once.
  std::set<std::pair<int, int>> headings;
  for (int i = 0; i < 8; ++i) {
    Entity* e = instantiate(TemplateRef{"DotsuEnemy"}, Vec3{-3.0f + i, 2, 0}, 0, nullptr, engine.scene("Round"));
    ASSERT_NE(e, nullptr);
    // One frame lets the new enemy choose its direction before it is read.
    frames(1);
    auto* m = e->getComponent<SingleDirectionEnemyMovementController>();
    ASSERT_NE(m, nullptr);
    // Rounds each component to quarters, so nearly equal headings fall together: (1, 0) becomes
    // (4, 0) and (0.71, 0.71) becomes (3, 3).
    headings.insert({static_cast<int>(std::lround(m->direction.x * 4)), static_cast<int>(std::lround(m->direction.y * 4))});
  }
  // Four of eight leaves room for enemies that happen to share a heading, while a fixed direction
  // would give only one.
  EXPECT_GE(headings.size(), 4u) << "not every Dotsu runs along +x";
}

}  // namespace
}  // namespace dl::test
