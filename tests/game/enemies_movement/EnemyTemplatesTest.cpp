// Every enemy template loads cleanly, appears (grows, then comes alive through its binding) and moves.
#include <filesystem>

#include "engine/core/Engine.h"
#include "MoverArena.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "game/Objects/Enemies/Movement/EyeController.h"
#include "game/Objects/Enemies/Movement/JokerEnemyController.h"
#include "game/Objects/Enemies/Tuning/DuotsuSettingsSO.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {

// Adds the real content folder to the arena, so these tests build enemies from the project's own
// templates and tuning assets instead of configuring movers in code.
class EnemyTemplates : public MoverArena {
 protected:
  void SetUp() override {
    MoverArena::SetUp();
    const std::filesystem::path content = dl::test::contentDir();
    Engine::current().system<SceneLoader>().setContentRoot(content);
    // Layer numbers are positions in this list: "Enemy" is at index 7, the value of kEnemy that
    // the templates are checked against.
    Engine::current().system<SceneLoader>().setLayerNames(kProjectLayers);
    // Finding this one asset stands for the whole folder being loaded, so later tests in the run
    // skip the load.
    if (!Engine::current().system<AssetDatabase>().find("DutsoSettings")) {  // the database lives for the whole run
      std::vector<std::string> errors;
      Engine::current().system<AssetDatabase>().loadFolder(content / "assets" / "enemies", content, &errors);
      for (auto& err : errors) ADD_FAILURE() << err;
    }
    if (!Engine::current().system<AssetDatabase>().find("OnEnemyKilled")) {  // enemy templates score through these
      std::vector<std::string> errors;
      Engine::current().system<AssetDatabase>().loadFolder(content / "assets" / "scoring", content, &errors);
      for (auto& err : errors) ADD_FAILURE() << err;
    }
    // The ratio asset is shared between tests through the database, so it is put back to 1 here;
    // at 0 the movers would stand still.
    ratioAsset = Engine::current().system<AssetDatabase>().get<FloatVariable>("PlanningSpeedRatio");
    ASSERT_NE(ratioAsset, nullptr);
    ratioAsset->value = 1;
  }
  FloatVariable* ratioAsset = nullptr;
};

TEST_F(EnemyTemplates, TuningAssetsHoldTheirConstructionValues) {
  auto* dutso = Engine::current().system<AssetDatabase>().get<DutsoSettingsSO>("DutsoSettings");
  auto* duotsu = Engine::current().system<AssetDatabase>().get<DuotsuSettingsSO>("DuotsuSettings");
  ASSERT_TRUE(dutso && duotsu);
  EXPECT_FLOAT_EQ(dutso->speed, 3);
  EXPECT_FLOAT_EQ(dutso->rotationSpeed, 0.3f);
  EXPECT_FLOAT_EQ(duotsu->speed, 0);
  EXPECT_FLOAT_EQ(duotsu->rotationSpeed, 0);
}

TEST_F(EnemyTemplates, EachLoadsAppearsAndMoves) {
  const char* names[] = {"DotsuEnemy", "DuotsuEnemy", "TriptREnemy", "JokerEnemy", "ZigZagEnemy",
                         "SeekingEnemy", "DashEnemy", "QuarterTurnEnemy", "CoinEnemy"};
  // A frame is 0.02 s. The enemy must still be growing after 0.04 s, be alive at full size by 0.64
  // s, and have moved by 1.04 s.
  for (const char* name : names) {
    std::vector<std::string> errors;
    Entity* e = Engine::current().system<SceneLoader>().buildTemplate(name, scene, nullptr, &errors);
    ASSERT_NE(e, nullptr) << name;
    for (auto& err : errors) ADD_FAILURE() << err;
    EXPECT_EQ(e->tag(), "Enemy");
    EXPECT_EQ(e->layer(), kEnemy);
    EXPECT_NE(e->getComponent<CircleCollider2D>(), nullptr) << name;
    // The eyes may hang directly under the enemy or under a JokerLook child, so either path
    // passes.
    EXPECT_TRUE(e->findChild("Eyes") || e->findChild("JokerLook/Eyes")) << name;
    engine.place(*e);
    auto* death = e->getComponent<DeathController>();
    ASSERT_NE(death, nullptr) << name;
    frames(2);
    EXPECT_FALSE(death->isAlive) << name << " is alive before it has appeared";
    EXPECT_LT(e->localScale().x, 1) << name;
    Vec3 start = e->position();
    frames(30);
    EXPECT_TRUE(death->isAlive) << name;
    EXPECT_NEAR(e->localScale().x, 1, 1e-3f) << name;
    frames(20);
    EXPECT_GT(Vec3::distance(e->position(), start), 0.1f) << name << " does not move";
    // The handle is taken before the death because the raw pointer may not be used once the entity
    // is removed; the handle then reads null.
    Handle<Entity> handle(e);
    death->SelfDestruct();  // the template removes the dead
    frames(1);
    EXPECT_EQ(handle.get(), nullptr) << name;
  }
}

TEST_F(EnemyTemplates, ShieldedKindsLeaveAShieldSlot) {
  for (const char* name : {"DuotsuEnemy", "TriptREnemy"}) {
    Entity* e = Engine::current().system<SceneLoader>().buildTemplate(name, scene, nullptr, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->findChild("Shield"), nullptr) << name;
  }
}

TEST_F(EnemyTemplates, DotsuEyesFollowItsHeading) {
  Entity* e = Engine::current().system<SceneLoader>().buildTemplate("DotsuEnemy", scene, nullptr, nullptr);
  ASSERT_NE(e, nullptr);
  engine.place(*e);
  frames(1);
  auto* mover = e->getComponent<EnemyMovementController>();
  // The hit comes while the enemy is still appearing, which does not stop it from taking the
  // normal as its new heading.
  mover->OnHitObstacle({0, 1, 0});
  // If the eyes close a tenth of the gap each frame, 80 frames leave 90 * 0.9^80, about 0.02
  // degrees, well inside the tolerance.
  frames(80);
  EXPECT_NEAR(e->findChild("Eyes")->rotation(), 90, 0.5f);
}

}  // namespace
}  // namespace dl::test
