// The creature runs through enemies in a line: each strike kills, the kill is scored with the combo
// as it stood, the combo grows within the run, pop-ups show from the second kill, and the change into
// Planning grants the extra dash step of a combo of three and clears the combo.
#include "engine/core/Engine.h"
#include "../game/collision/CollisionTestSupport.h"

#include "engine/data/SceneLoader.h"
#include "game/HelperScripts/Pools/EntityPool.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/Objects/Enemies/Tuning/ScoreHolder.h"
#include "game/Objects/Scoring/ComboController.h"
#include "game/Objects/Scoring/ComboLevelUpController.h"
#include "game/Objects/Scoring/ScoreController.h"

namespace dl::test {
namespace {

class ScoreChain : public Arena {
 protected:
  std::shared_ptr<FloatVariable> score = std::make_shared<FloatVariable>();
  std::shared_ptr<FloatVariable> combo = std::make_shared<FloatVariable>();
  std::shared_ptr<FloatVariable> extraSteps = std::make_shared<FloatVariable>();
  std::shared_ptr<IntVariable> comboMax = std::make_shared<IntVariable>();
  std::shared_ptr<GameStateVariable> state = std::make_shared<GameStateVariable>();
  std::shared_ptr<FloatVariable> points = std::make_shared<FloatVariable>();
  ComboController* comboController = nullptr;
  Entity* scoring = nullptr;
  Subscription killSub;

  void SetUp() override {
    points->value = 10;
    Engine::current().system<SceneLoader>().addTemplateText("ScoreChainPopUp",
        R"({"name": "ComboPopUp", "components": [{"type": "WorldLabel"}, {"type": "ComboLevelUpController"}]})");
    Entity* pool = at("PopUps", {0, 0});
    auto* p = pool->addComponent<EntityPool>();
    p->templates = {TemplateRef{"ScoreChainPopUp"}};
    p->poolSize = 4;
    scoring = at("Scoring", {0, 0});
    auto* scorer = scoring->addComponent<ScoreController>();
    scorer->currentScore = score.get();
    scorer->currentCombo = combo.get();
    comboController = scoring->addComponent<ComboController>();
    comboController->currentGameState = state.get();
    comboController->currentComboLevel = combo.get();
    comboController->comboMaxVar = comboMax.get();
    comboController->nmbrOfExtraSteps = extraSteps.get();
    comboController->pool.reset(p);
    engine.place(*pool);
    for (Entity* c : pool->children())
      if (auto* up = c->getComponent<ComboLevelUpController>()) up->currentCombo = combo.get();
    engine.place(*scoring);
    // As the round scene binds the enemy-killed channel: the score handler first, then the combo's.
    killSub = onDie->AddListener([scorer, this](const std::any& a) {
      scorer->EnemyDieCallback(a);
      comboController->OnKilledEnemy(a);
    });
    wall(-4);
    wall(9);
    makePlayer({0, 0}, 3);
    canDestroy->value = true;
    state->SetValue(GameState::Moving);
    frames(1);
  }

  Entity* scoredEnemy(float x) {
    Entity* e = enemy({x, 0}, CollisionResult::SuccesfullHit);
    e->addComponent<ScoreHolder>()->score = points.get();
    return e;
  }
  std::vector<std::string> popUpTexts() {
    std::vector<std::string> out;
    for (Entity* c : scoring->children())
      if (c->activeSelf())
        if (auto* l = c->getComponent<WorldLabel>()) out.push_back(l->text);
    return out;
  }
};

TEST_F(ScoreChain, OneRunThroughThreeEnemiesScoresMoreAndEarnsAnExtraStep) {
  for (float x : {1.5f, 3.f, 4.5f}) scoredEnemy(x);
  frames(100);  // 4 units per second: all three are struck within 1.2 s
  EXPECT_FLOAT_EQ(score->value, 10 + 20 + 30);
  EXPECT_FLOAT_EQ(combo->value, 3);
  EXPECT_EQ(comboMax->value, 3);
  EXPECT_EQ(popUpTexts(), (std::vector<std::string>{"X2", "X3"})) << "pop-ups from the second kill on";
  EXPECT_FLOAT_EQ(extraSteps->value, 0) << "granted only when planning begins";

  state->SetValue(GameState::Planning);
  EXPECT_FLOAT_EQ(extraSteps->value, 1);
  EXPECT_FLOAT_EQ(combo->value, 0);
  EXPECT_EQ(comboMax->value, 3) << "the round's best survives the phase";

  state->SetValue(GameState::Planning);  // the next phase without kills grants nothing
  EXPECT_FLOAT_EQ(extraSteps->value, 0);
}

TEST_F(ScoreChain, TheSameKillsSpreadOverRunsScoreLessAndEarnNoStep) {
  for (int run = 0; run < 3; ++run) {
    scoredEnemy(px() + 1.2f);
    frames(25);
    state->SetValue(GameState::Planning);  // each kill in a run of its own
    EXPECT_FLOAT_EQ(extraSteps->value, 0);
    state->SetValue(GameState::Moving);
  }
  EXPECT_FLOAT_EQ(score->value, 30);
  EXPECT_EQ(comboMax->value, 1);
  EXPECT_TRUE(popUpTexts().empty());
}

TEST_F(ScoreChain, OnlyAComboOfThreeInOneRunEarnsTheStep) {
  struct Case { int kills; float steps; };
  for (const Case& c : {Case{2, 0}, Case{4, 1}}) {
    for (int i = 0; i < c.kills; ++i) scoredEnemy(px() + 1.2f + 0.8f * static_cast<float>(i));
    frames(20 + 12 * c.kills);
    EXPECT_FLOAT_EQ(combo->value, static_cast<float>(c.kills));
    state->SetValue(GameState::Planning);
    EXPECT_FLOAT_EQ(extraSteps->value, c.steps) << c.kills << " kills";
    state->SetValue(GameState::Moving);
  }
  EXPECT_FLOAT_EQ(score->value, (10 + 20) + (10 + 20 + 30 + 40));
}

TEST_F(ScoreChain, AStruckUnitNotTaggedEnemyScoresButLeavesTheComboAlone) {
  Entity* crate = scoredEnemy(px() + 1.2f);
  crate->setTag("Crate");
  frames(25);
  EXPECT_FALSE(crate->getComponent<DeathController>()->IsAlive());
  EXPECT_FLOAT_EQ(score->value, 10);
  EXPECT_FLOAT_EQ(combo->value, 0);
  EXPECT_EQ(comboMax->value, 0);
}

TEST_F(ScoreChain, ADeathNobodyCausedIsNotThePlayersKill) {
  // A struck enemy first: it scores and starts the combo.
  scoredEnemy(px() + 1.2f);
  frames(25);
  ASSERT_FLOAT_EQ(score->value, 10);
  ASSERT_FLOAT_EQ(combo->value, 1);
  // Then two die with no killer: one killed by nobody (an empty killer), one ending itself.
  Entity* byNobody = scoredEnemy(-3);
  Entity* itself = scoredEnemy(-3.5f);
  byNobody->getComponent<DeathController>()->Kill(nullptr);
  itself->getComponent<DeathController>()->SelfDestruct();
  frames(1);
  EXPECT_FALSE(byNobody->getComponent<DeathController>()->IsAlive());
  EXPECT_FALSE(itself->getComponent<DeathController>()->IsAlive());
  EXPECT_FLOAT_EQ(score->value, 10) << "no points for a death the player did not cause";
  EXPECT_FLOAT_EQ(combo->value, 1) << "nor a step of the combo";
  EXPECT_EQ(comboMax->value, 1);
}

}  // namespace
}  // namespace dl::test
