// The real round scene played headless with a scripted finger: planning against the arena's walls and
// the stamina, the undo and launch buttons, the run, the spikes, the clock's run-out and the pause.
#include "RoundSceneFixture.h"

#include <cmath>

#include "engine/core/Callbacks.h"

namespace dl::test {
namespace {

// The creature starts at (0, -4); this press point (world (0, -4.8)) is clear of every HUD control.
constexpr Vec2 kPress{270, 720};

TEST_F(RoundScene, DragIntoTheTopWallComesBackAlongItself) {
  Open();
  expectAt(player->position(), {0, -4});
  drag(kPress, {0, 14});  // all 14 of the stamina, straight up
  ASSERT_EQ(planner->stepPositions.size(), 1u);
  const StepPosition& dash = planner->stepPositions[0];
  ASSERT_EQ(dash.bouncePoints.size(), 3u);
  expectAt(dash.bouncePoints[1], {0, 6.4f});  // 0.1 in front of the top wall at y = 6.5
  // The 14 less the 10.5 to the wall, straight back (the 0.1 kept off the wall is not charged).
  expectAt(dash.bouncePoints[2], {0, 2.9f});
  EXPECT_NEAR(dash.totalDistance, 13.9f, 1e-3f);
  EXPECT_TRUE(dash.hasCollided);
}

TEST_F(RoundScene, DragLongerThanTheStaminaIsCutToIt) {
  Open();
  input.scripted().press({40, 760});
  frames(1);
  input.scripted().moveTo({300, 0});  // 16 units away
  frames(1);
  EXPECT_NEAR(planner->pullDirection.length(), 14, 1e-3f);
  EXPECT_NEAR(get<FloatVariable>("LiveStamina")->value, 0, 1e-3f);
  frames(25);
  input.scripted().release();
  frames(1);
  ASSERT_EQ(planner->stepPositions.size(), 1u);
  // The diagonal meets the top wall: the broken line is 14 less what the wall keeps off.
  EXPECT_LE(planner->stepPositions[0].totalDistance, 14 + 1e-3f);
  EXPECT_GT(planner->stepPositions[0].totalDistance, 13.8f);
  // All the stamina is spent: the chain launches by itself.
  EXPECT_EQ(state(), GameState::Moving);
}

struct PressCase {
  const char* name;
  float length;
  float hold;
  bool accepted;
};

class RoundScenePress : public RoundScene, public ::testing::WithParamInterface<PressCase> {};

TEST_P(RoundScenePress, ShortOrQuickPressesAreRejected) {
  Open();
  drag(kPress, {GetParam().length, 0}, GetParam().hold);
  EXPECT_EQ(planner->stepPositions.size(), GetParam().accepted ? 1u : 0u);
  EXPECT_NEAR(stamina(), GetParam().accepted ? 14 - GetParam().length : 14, 1e-3f);
  EXPECT_EQ(state(), GameState::Planning);
}

INSTANTIATE_TEST_SUITE_P(RoundScene, RoundScenePress,
                         ::testing::Values(PressCase{"TooShort", 0.06f, 0.5f, false},
                                           PressCase{"TooQuick", 2, 0.3f, false},
                                           PressCase{"Accepted", 2, 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundScene, UndoButtonRestoresTheStamina) {
  Open();
  Entity* undoEntity = find("Canvas/HUD/Undo");
  ASSERT_NE(undoEntity, nullptr);
  FadeGroup* undo = undoEntity->getComponent<FadeGroup>();
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(undo->interactable);  // nothing to undo yet
  drag(kPress, {3, 4});
  EXPECT_NEAR(stamina(), 9, 1e-3f);
  EXPECT_TRUE(undo->interactable);
  EXPECT_EQ(undo->alpha, 1);
  click("Canvas/HUD/Undo");
  EXPECT_NEAR(stamina(), 14, 1e-3f);
  EXPECT_TRUE(planner->stepPositions.empty());
  EXPECT_FALSE(undo->interactable);
  EXPECT_EQ(undo->alpha, 0);
}

TEST_F(RoundScene, LaunchRunsThePathAndPlanningReturns) {
  Open();
  drag(kPress, {0, 6});
  drag(kPress, {3, 0});
  EXPECT_NEAR(stamina(), 5, 1e-3f);
  const float ratioPlanning = get<FloatVariable>("PlanningSpeedRatio")->value;
  EXPECT_LT(ratioPlanning, 0.5f) << "the world slows while the player plans";
  click("Canvas/HUD/Launch");
  ASSERT_EQ(state(), GameState::Moving);
  bool straight = true;
  int n = 0;
  while (state() == GameState::Moving && n < 500) {
    frames(1);
    ++n;
    const Vec3 p = player->position();
    if (p.y < 1.99f && std::fabs(p.x) > 1e-3f) straight = false;  // the first dash is vertical
  }
  ASSERT_EQ(state(), GameState::Planning) << "the first world has no move limit";
  EXPECT_TRUE(straight);
  expectAt(player->position(), {3, 2}, 0.25f);  // 12 units a second: at most one step short
  EXPECT_NEAR(stamina(), 14, 1e-3f);
  EXPECT_TRUE(planner->stepPositions.empty());
  EXPECT_EQ(lives(), 3);
}

TEST_F(RoundScene, SpikesCostOneLifePerSecondOfContact) {
  prefs.setInt("healthStat", 35);  // (35 + 15) / 5 = 10 lives
  Open();
  ASSERT_EQ(lives(), 10);
  std::vector<int64_t> lossFrames, crashFrames;
  int last = lives();
  Subscription sub = get<IntVariable>("PlayerLives")->OnValueChangedCallbacks.add([&] {
    if (lives() < last) lossFrames.push_back(engine.time().frameCount);
    last = lives();
  });
  // Again and again: from just left of the right wall's spikes (y 1..5), a short dash into them.
  bool wasCrashed = false;
  const int64_t end = engine.time().frameCount + 200;
  while (engine.time().frameCount < end) {
    if (state() == GameState::Planning) {
      player->setPosition({3.6f, 3, 0});
      drag({200, 700}, {2, 0}, 0.42f);
      runner->OnDoubleTap();
    }
    frames(1);
    if (collision->hasCrashed && !wasCrashed) crashFrames.push_back(engine.time().frameCount);
    wasCrashed = collision->hasCrashed;
  }
  ASSERT_GE(crashFrames.size(), 3u);
  ASSERT_GE(lossFrames.size(), 2u);
  // Every crash outside the protection second costs exactly one life; those inside it cost none.
  int64_t lastLoss = -1000;
  size_t expectedLosses = 0;
  for (int64_t f : crashFrames) {
    if (f - lastLoss >= 50) {
      ++expectedLosses;
      lastLoss = f;
    }
  }
  EXPECT_EQ(lossFrames.size(), expectedLosses);
  for (size_t i = 1; i < lossFrames.size(); ++i) EXPECT_GE(lossFrames[i] - lossFrames[i - 1], 50);
  EXPECT_EQ(lives(), 10 - int(lossFrames.size()));
}

TEST_F(RoundScene, ClockRunOutEndsTheRoundOnceAndOpensGameOver) {
  Open();
  int gameOverWrites = 0;
  Subscription sub = get<GameStateVariable>("GameState")->OnValueChangedCallbacks.add([&] {
    if (state() == GameState::GameOver) ++gameOverWrites;
  });
  EXPECT_TRUE(get<BoolVariable>("IsTimerActive")->value);
  EXPECT_NEAR(get<FloatVariable>("RoundTimer")->value, 45, 0.2f);  // the first world's length
  seconds(44);
  EXPECT_EQ(state(), GameState::Planning);
  EXPECT_FALSE(engine.sceneByName("GameOver").valid());
  seconds(1.5f);
  EXPECT_EQ(state(), GameState::GameOver);
  seconds(3);
  EXPECT_EQ(gameOverWrites, 1);
  EXPECT_TRUE(engine.sceneByName("GameOver").valid()) << "the game-over screen is added over the round";
  // The screen gives the clock as the reason, once: the flag is cleared for the next round.
  Entity* reason = engine.findByPath("Canvas/Panel/EndReason/Time");
  ASSERT_NE(reason, nullptr);
  EXPECT_TRUE(reason->activeSelf());
  EXPECT_FALSE(engine.findByPath("Canvas/Panel/EndReason/Death")->activeSelf());
  EXPECT_FALSE(get<BoolVariable>("WasKilledByTime")->value);
  EXPECT_TRUE(engine.sceneByName("Round").valid());
  EXPECT_FALSE(engine.sceneByName("Victory").valid());
}

TEST_F(RoundScene, PauseOnlyWhileMoving) {
  Open();
  Entity* menu = find("Canvas/PauseMenu");
  ASSERT_NE(menu, nullptr);
  click("Canvas/HUD/Pause");
  EXPECT_EQ(state(), GameState::Planning) << "planning cannot be paused";
  EXPECT_FALSE(menu->activeSelf());

  drag(kPress, {0, 10});
  click("Canvas/HUD/Launch");
  ASSERT_EQ(state(), GameState::Moving);
  click("Canvas/HUD/Pause");
  EXPECT_EQ(state(), GameState::Pause);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_EQ(engine.time().timeScale, 0);
  const Vec3 at = player->position();
  frames(30);
  expectAt(player->position(), at, 1e-6f);  // stopped while paused

  click("Canvas/PauseMenu/Buttons/Resume");
  EXPECT_EQ(state(), GameState::Moving);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_GT(runUntilPlanning(), 0);
}

}  // namespace
}  // namespace dl::test
