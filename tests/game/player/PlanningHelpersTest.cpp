// The small components around the runner: move limit, position history, world speed ratio, launch
// prompt, and the profile values the round reads.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "engine/tween/TweenModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/FadeGroup.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Player/DoubleTapPromptController.h"
#include "game/Objects/Player/HeadPositionRecorder.h"
#include "game/Objects/Player/MovementLimiter.h"
#include "game/Objects/Player/PlanningSpeedHandler.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl::test {
namespace {

// Runs the small round components against hand-made value assets and checks what they write back.
// The fixture gives them an engine with tweens and a scene; a test creates a component, points its
// fields at the assets, and then places the entity, which is when the component starts. From there
// the tests change values or call methods, step frames of fixed length and compare the results.
// The profile test at the end needs no scene and works on a preferences store in memory.
class Helpers : public ::testing::Test {
 protected:
  Engine engine;
  TweenModule& stage = engine.addModule<TweenModule>();
  Scene& scene = engine.createScene("Helpers");
  template <class T> std::shared_ptr<T> asset() { return std::make_shared<T>(); }
  // Leaves the entity unplaced, because the caller still has to fill in the fields that the
  // component reads when it starts.
  template <class T> T* component(Vec3 at = {}) {
    Entity* e = scene.createEntity("E");
    e->setPosition(at);
    return e->addComponent<T>();
  }
  // At the default step of 0.02 s, 50 frames make one second; the waits in the tests are chosen
  // from that.
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.runFrame(dt);
  }
};

TEST_F(Helpers, MoveLimitCallsDoneOnceAtTheMaximum) {
  auto moves = asset<IntVariable>(), max = asset<IntVariable>();
  auto finished = asset<EventObjectScriptable>();
  auto calculating = asset<BoolVariable>();
  calculating->value = true;
  std::vector<std::string> texts;
  // any_cast throws if the event carries anything but a std::string, so the listener also pins the
  // payload type.
  auto sub = finished->AddListener([&](const std::any& v) { texts.push_back(std::any_cast<std::string>(v)); });
  auto* limiter = component<MovementLimiter>();
  limiter->numberOfMoves = moves.get();
  limiter->maxNumberOfMoves = max.get();
  limiter->OnGameFinished = finished.get();
  limiter->isCalculating = calculating.get();
  // Starts at a value other than 0 so that the check after placing shows the counter being reset.
  moves->value = 7;
  max->value = 3;  // no creature selected: the limit stays as set
  engine.place(limiter->entity());
  EXPECT_EQ(moves->value, 0);
  limiter->OnMove();
  limiter->OnMove();
  EXPECT_TRUE(texts.empty());
  limiter->OnMove();
  EXPECT_EQ(texts, std::vector<std::string>{"Done"});
  // A move past the maximum is still counted, giving 4, but does not raise the event a second
  // time.
  limiter->OnMove();
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(moves->value, 4);
}

TEST_F(Helpers, PositionHistoryClampsToTheLastRecording) {
  auto* rec = component<HeadPositionRecorder>({1, 0, 0});
  engine.place(rec->entity());
  // One recording falls at the start and one in each stretch of 51 * 0.02 = 1.02 s, so the history
  // holds x = 1, 2, 3, 4, 5.
  for (int i = 2; i <= 5; ++i) {
    rec->entity().setPosition({float(i), 0, 0});
    frames(51);  // a little over a second each
  }
  ASSERT_EQ(rec->headPositions.size(), 5u);
  EXPECT_EQ(rec->GetPositionAt(0), (Vec3{1, 0, 0}));
  EXPECT_EQ(rec->GetPositionAt(100), (Vec3{5, 0, 0}));
  EXPECT_EQ(rec->GetPositionAt(-1), (Vec3{1, 0, 0}));
}

TEST_F(Helpers, WorldRatioFadesWithTheRoundState) {
  auto state = asset<GameStateVariable>();
  auto planningRatio = asset<FloatVariable>(), ratio = asset<FloatVariable>();
  auto addTime = asset<BoolVariable>();
  planningRatio->value = 0.2f;
  ratio->value = 1;
  state->value = GameState::Planning;
  auto* h = component<PlanningSpeedHandler>();
  h->gameState = state.get();
  h->planningRatio = planningRatio.get();
  h->currentRatioVariable = ratio.get();
  h->addTimePowerIsActive = addTime.get();
  // The state is already Planning, so placing the component starts the fade from 1 towards 0.2
  // without any change of state.
  engine.place(h->entity());
  EXPECT_TRUE(engine.system<TweenEngine>().isTweeningId(PlanningSpeedHandler::kTweenId));
  // 25 frames are 0.5 s and catch the ratio on its way; 30 more bring it to 1.1 s, when the fade
  // has ended.
  frames(25);
  EXPECT_GT(ratio->value, 0.2f);
  EXPECT_LT(ratio->value, 1.0f);
  frames(30);
  EXPECT_NEAR(ratio->value, 0.2f, 1e-5f);

  struct Case { GameState state; bool addTime; float end; };
  // Each case starts from the ratio the one before left behind: 0.2 to 1, then 1 to 0 with the
  // power active, then 0 to 0.2.
  for (const Case c : {Case{GameState::Moving, false, 1}, Case{GameState::Moving, true, 0},
                       Case{GameState::Planning, false, 0.2f}}) {
    // The flag is set before the state so that the fade started by the state change already sees
    // it.
    addTime->value = c.addTime;
    state->SetValue(c.state);
    frames(55);
    EXPECT_NEAR(ratio->value, c.end, 1e-5f) << int(c.state) << c.addTime;
  }
  state->SetValue(GameState::Pause);  // any other state: full speed at once, the fade is gone
  EXPECT_EQ(ratio->value, 1);
  EXPECT_FALSE(engine.system<TweenEngine>().isTweeningId(PlanningSpeedHandler::kTweenId));
}

TEST_F(Helpers, LaunchPromptShowsASecondAfterTheFirstDash) {
  auto state = asset<GameStateVariable>();
  auto dashes = asset<IntVariable>();
  state->value = GameState::Planning;
  auto* prompt = component<DoubleTapPromptController>();
  auto* group = prompt->entity().addComponent<FadeGroup>();
  group->alpha = 0;
  prompt->gameState = state.get();
  prompt->numberOfDashesCreated = dashes.get();
  engine.place(prompt->entity());
  frames(100);
  EXPECT_FALSE(prompt->isVisible);  // no dash yet
  dashes->SetValue(1);
  // 45 frames are 0.9 s and 10 more make 1.1 s, so the two checks lie on either side of the
  // one-second delay.
  frames(45);
  EXPECT_FALSE(prompt->isVisible);
  frames(10);
  EXPECT_TRUE(prompt->isVisible);
  frames(60);
  EXPECT_TRUE(engine.system<TweenEngine>().isTweeningId(DoubleTapPromptController::kLoopId));  // pulsing
  prompt->OnCreatedPath();  // the next dash
  EXPECT_FALSE(prompt->isVisible);
  EXPECT_FALSE(engine.system<TweenEngine>().isTweeningId(DoubleTapPromptController::kLoopId));
  // Hiding fades the group out instead of cutting it, so alpha gets 0.3 s to reach 0.
  frames(15);
  EXPECT_NEAR(group->alpha, 0, 1e-5f);
  dashes->SetValue(0);  // launch or reset: no dash, stays hidden
  frames(100);
  EXPECT_FALSE(prompt->isVisible);
}

TEST(PlayerInformation, DerivedRoundValues) {
  Engine engine;
  MemoryPrefs store;
  setPrefs(engine, &store);
  PlayerInformationScriptable p;
  PlayerPrefIntVariable stamina, speed, health, rank, points;
  stamina.ID = "s"; speed.ID = "v"; health.ID = "h"; rank.ID = "r"; points.ID = "p";
  FloatVariable baseStamina, baseSpeed;
  IntVariable maxStamina, maxHealth;
  p.staminaStat = &stamina; p.speedStat = &speed; p.healthStat = &health;
  p.currentRank = &rank; p.availablePoints = &points;
  p.baseStamina = &baseStamina; p.baseSpeed = &baseSpeed;
  p.maxStaminaUpgrades = &maxStamina; p.maxHealthUpgrades = &maxHealth;
  baseStamina.value = 5; baseSpeed.value = 3; maxStamina.value = 12; maxHealth.value = 27;
  p.staminaMultiplier = 1.5f; p.speedMultiplier = 2;
  store.setInt("s", 2);  // stored values are read afresh
  store.setInt("v", 1);
  // The expected values follow (5 + 2) * 1.5 = 10.5 for stamina, 12 * 1.5 = 18 for its maximum and
  // (3 + 1) * 2 = 8 for speed.
  EXPECT_FLOAT_EQ(p.StaminaAmount(), 10.5f);
  EXPECT_FLOAT_EQ(p.MaxStaminaAmount(), 18);
  EXPECT_FLOAT_EQ(p.SpeedAmount(), 8);
  p.baseHealth = 15;
  store.setInt("h", 4);
  // The results fit whole-number division by 5: 19 / 5 gives 3, 20 / 5 gives 4, and the maximum of
  // 27 gives 5. A stat point may therefore leave the boost unchanged.
  EXPECT_EQ(p.HealthBoost(), 3);
  store.setInt("h", 5);
  EXPECT_EQ(p.HealthBoost(), 4);
  EXPECT_EQ(p.MaxHealthWithUpgrades(), 5);
  // The table is 500 * r * r, for example 500 * 3 * 3 = 4500. A negative level gives 0, where the
  // plain square would give 500 for -1.
  const int req[] = {0, 500, 2000, 4500, 8000, 12500};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(p.GetExpReqForLevel(r), req[r]);
  EXPECT_EQ(p.GetExpReqForLevel(-1), 0);
  store.setInt("r", 2);
  // At rank 2 the next requirement is the entry for level 2 and the previous one the entry for
  // level 1.
  EXPECT_EQ(p.NextLevelReq(), 2000);
  EXPECT_EQ(p.PrevLevelReq(), 500);
  EXPECT_FALSE(p.HasStatPoints());
  store.setInt("p", 1);
  EXPECT_TRUE(p.HasStatPoints());
  // The store is declared after the engine and is destroyed before it, so it is detached while
  // both still exist.
  setPrefs(engine, nullptr);
}

}  // namespace
}  // namespace dl::test
