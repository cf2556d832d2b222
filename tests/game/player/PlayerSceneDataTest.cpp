// The creature as the round scene describes it: every field of the planner and the runner reads from
// scene data without errors and lands where it belongs.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Player/ChosenLineHandler.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "game/Objects/Player/PointerHandler.h"

namespace dl::test {
namespace {

// Builds a player from JSON text and checks that numbers, lists, asset names, entity paths and
// event bindings end up in the component fields. The assets are loaded first, then the entities
// are built, and placing the player comes last because the runner finds its planner at that point.
TEST(PlayerSceneData, PlannerAndRunnerReadFromJson) {
  std::vector<std::string> errors;
  Engine engine;
  // Goes before the scene text, whose "@" references name these two assets.
  engine.system<AssetDatabase>().loadDocument("player_assets.json", R"({"assets": [
      {"type": "FloatVariable", "name": "PlayerSceneData.Remaining"},
      {"type": "GameStateVariable", "name": "PlayerSceneData.State"}]})", &errors);
  Scene& scene = engine.createScene("Round");
  // The line and pointer paths start at the Player entity and lead to children that stand later in
  // the text than the components using them. One path names its component after a colon, the other
  // leaves it out; both must resolve.
  ASSERT_TRUE(engine.system<SceneLoader>().buildFromText("player.json", R"({"entities": [
    {"name": "Player", "tag": "Player", "components": [
       {"type": "PlayerLineDragPathing", "remainingStamina": "@PlayerSceneData.Remaining",
        "gameStateVariable": "@PlayerSceneData.State", "obstacleMask": ["Wall", "Obstacle"],
        "wallAvoidanceAmount": 0.2, "line": "./ChosenLine", "pointer": "./Pointer:PointerHandler",
        "OnBounceExcecuted": [{"target": "Player:PlayerStepProgrammerController", "method": "UndoLastStep"}]},
       {"type": "PlayerStepProgrammerController", "powerUpSpeedBonus": 3, "isActive": false,
        "gameStateVariable": "@PlayerSceneData.State"}],
     "children": [
       {"name": "ChosenLine", "components": [{"type": "ChosenLineHandler"}]},
       {"name": "Pointer", "components": [{"type": "PointerHandler"}]}]}]})",
                                                    scene, &errors));
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  Entity* player = scene.roots().front();
  auto* planner = player->getComponent<PlayerLineDragPathing>();
  auto* runner = player->getComponent<PlayerStepProgrammerController>();
  // Stops the test here if either component is absent, since the checks below dereference both.
  ASSERT_TRUE(planner && runner);
  EXPECT_EQ(planner->obstacleMask, (std::vector<std::string>{"Wall", "Obstacle"}));
  EXPECT_FLOAT_EQ(planner->wallAvoidanceAmount, 0.2f);
  EXPECT_FLOAT_EQ(planner->waitTimeForInput, 0.4f);  // defaults stay
  // Compares addresses: the field must point at the database's own object, not at an equal copy.
  EXPECT_EQ(planner->remainingStamina, engine.system<AssetDatabase>().get<FloatVariable>("PlayerSceneData.Remaining"));
  EXPECT_EQ(planner->line.get(), player->findChild("ChosenLine")->getComponent<ChosenLineHandler>());
  EXPECT_EQ(planner->pointer.get(), player->findChild("Pointer")->getComponent<PointerHandler>());
  // The binding targets the runner, which is listed after the planner on the same entity.
  EXPECT_EQ(planner->OnBounceExcecuted.size(), 1u);
  EXPECT_FLOAT_EQ(runner->powerUpSpeedBonus, 3);
  EXPECT_FALSE(runner->isActive);
  engine.place(*player);
  EXPECT_EQ(runner->playerPathing, static_cast<IPlayerPathing*>(planner));  // found on its entity
}

}  // namespace
}  // namespace dl::test
