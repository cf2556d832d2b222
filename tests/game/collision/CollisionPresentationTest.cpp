// Hearts, single-instance effect components, the shield's forwarding trigger and the layout-following wall.
#include "engine/core/Engine.h"
#include "CollisionTestSupport.h"

#include "engine/data/SceneLoader.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/FadeGroup.h"
#include "game/Objects/Player/Collision/BorderLineHandler.h"
#include "game/Objects/Player/Collision/CameraController.h"
#include "game/Objects/Player/Collision/FlashScreenHandler.h"
#include "game/Objects/Player/Collision/LevelWallHandlers.h"
#include "game/Objects/Player/Collision/PlayerHealthBar.h"
#include "game/Objects/Player/Collision/SendCollisions.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl::test {
namespace {

using Presentation = Arena;

TEST_F(Presentation, HeartsShowFullEmptyAndNotYetBought) {
  // The bar refers to its three hearts by these template names, while the entities made from them
  // are called Full, Empty and Future, which is what count() looks for.
  Engine::current().system<SceneLoader>().addTemplateText("CollisionFullHeart", R"({"name": "Full"})");
  Engine::current().system<SceneLoader>().addTemplateText("CollisionEmptyHeart", R"({"name": "Empty"})");
  Engine::current().system<SceneLoader>().addTemplateText("CollisionFutureHeart", R"({"name": "Future"})");
  auto profile = std::make_shared<PlayerInformationScriptable>();
  auto cap = std::make_shared<IntVariable>();
  profile->baseHealth = 15;  // 3 lives granted (no health points bought)
  cap->value = 25;           // at most 5 lives
  profile->maxHealthUpgrades = cap.get();
  profile->healthStat = nullptr;  // read as 0

  Entity* bar = at("Hearts", {0, 0});
  auto* hb = bar->addComponent<PlayerHealthBar>();
  hb->lifeBarTemplate = {"CollisionFullHeart"};
  hb->lifeBarEmptyTemplate = {"CollisionEmptyHeart"};
  hb->lifeBarFutureEmptyTemplate = {"CollisionFutureHeart"};
  hb->playerLives = lives.get();
  hb->playerInformation = profile.get();
  lives->value = 2;
  engine.place(*bar);
  // Skips destroyed and inactive children, so hearts left over from an earlier redraw do not count
  // as shown.
  auto count = [&](const std::string& name) {
    int n = 0;
    for (Entity* c : bar->children())
      if (c->activeSelf() && !c->isDestroyed() && c->name() == name) ++n;
    return n;
  };
  struct Case {
    int lives, full, empty, future;
  };
  // With 3 lives granted and 5 possible, 2 lives give 2 full, 3 - 2 = 1 empty and 5 - 3 = 2 future
  // hearts. With 4 lives the fourth takes a future place, leaving no empty one and 1 future. Each
  // row adds up to 5.
  const Case cases[] = {{2, 2, 1, 2}, {4, 4, 0, 1}, {0, 0, 3, 2}};
  for (const Case& c : cases) {
    lives->SetValue(c.lives);  // every write redraws
    frames(1);
    EXPECT_EQ(count("Full"), c.full) << c.lives;
    EXPECT_EQ(count("Empty"), c.empty) << c.lives;
    EXPECT_EQ(count("Future"), c.future) << c.lives;
    // Compares the raw child list, so hearts of the previous case must really have left it after
    // the frame, not merely be hidden.
    EXPECT_EQ(bar->children().size(), static_cast<size_t>(c.full + c.empty + c.future));
  }
}

TEST_F(Presentation, OnlyTheFirstFlashAndCameraStay) {
  Entity* flash1 = at("Flash1", {0, 0});
  flash1->addComponent<FadeGroup>()->alpha = 0;
  auto* f = flash1->addComponent<FlashScreenHandler>();
  Entity* flash2 = at("Flash2", {0, 0});
  flash2->addComponent<FlashScreenHandler>();
  Entity* cam1 = at("Camera1", {0, 0});
  cam1->addComponent<CameraController>();
  Entity* cam2 = at("Camera2", {0, 0});
  cam2->addComponent<CameraController>();
  // Handles are used because some of these entities get destroyed: a handle then reads as null,
  // where a plain pointer would dangle.
  Handle<Entity> keptFlash(flash1), extraFlash(flash2), keptCam(cam1), extraCam(cam2);
  // The placing order decides who counts as first, so each kept entity comes before its rival.
  for (Entity* e : {flash1, flash2, cam1, cam2}) engine.place(*e);
  frames(1);
  EXPECT_EQ(FlashScreenHandler::instance(), f);
  EXPECT_EQ(extraFlash.get(), nullptr);
  EXPECT_NE(keptFlash.get(), nullptr);
  EXPECT_EQ(CameraController::instance(), cam1->getComponent<CameraController>());
  EXPECT_EQ(cam1->scene(), &engine.persistentScene());  // kept across scene loads
  EXPECT_EQ(extraCam.get(), nullptr);
  cam1->getComponent<CameraController>()->DestroyCamera();
  // 45 frames of 0.02 s are 0.9 s, just short of the delay; the next 10 bring it to 1.1 s. The
  // pair brackets the second without depending on the exact frame.
  frames(45);
  EXPECT_NE(keptCam.get(), nullptr);
  frames(10);  // after 1 s
  EXPECT_EQ(keptCam.get(), nullptr);
  // The static instance has to be emptied along with the camera, or later callers would get a
  // pointer to a destroyed component.
  EXPECT_EQ(CameraController::instance(), nullptr);
}

TEST_F(Presentation, SendCollisionsForwardsVerdictsAndReportsObstaclesToTheShield) {
  // The wall at x 2 is 1.5 ahead of the part at x 0.5, within the search distance of 2 set below.
  Entity* w = wall(2);
  Entity* e = at("Enemy", {0, 0});
  e->addComponent<Rigidbody2D>();
  auto* rule = e->addComponent<FixedVerdict>();
  rule->verdict = CollisionResult::Collision;
  auto* sword = e->addComponent<FakeSwordShield>();
  Entity* part = at("ShieldPart", {0.5f, 0}, e);
  auto* trigger = part->addComponent<CircleCollider2D>();
  trigger->isTrigger = true;
  trigger->radius = 0.4f;
  auto* send = part->addComponent<SendCollisions>();
  // The mask holds one bit per layer, so layer 1 gives the value 2, and wall() puts its entity on
  // that layer.
  send->obstaclesMask = 1u << kWallLayer;
  send->distance = 2;
  send->radius = 0.2f;
  engine.place(*e);
  // The part was given no rule by the test: placing it is what connects it to the rule on its
  // parent.
  EXPECT_EQ(send->attackCollisionController.get(), rule);
  EXPECT_EQ(send->CalculateCollision({}, {1, 0, 0}, part, false), CollisionResult::Collision);
  EXPECT_EQ(rule->asked, 1);
  // The creature enters the trigger; the wall ahead of the part is reported with the creature.
  makePlayer({3, 3}, 3, false);
  frames(1);
  // The jump creates the contact. At (3, 3) the creature was far outside; now it is about 0.22
  // from the trigger's centre, less than the two radii 0.4 + 0.3. It has no runner, so nothing
  // else moves it, and exactly one entry is expected.
  player->setPosition({0.6f, 0.2f, 0});
  frames(1);
  ASSERT_EQ(sword->entered.size(), 1u);
  EXPECT_EQ(sword->entered[0], player);
  (void)w;
}

TEST_F(Presentation, TopWallFollowsTheLayoutLine) {
  Entity* camEntity = at("Camera", {0, 0});
  auto* cam = camEntity->addComponent<Camera2D>();
  Entity* holder = at("TopLine", {0, 0});
  at("Left", {0, 100}, holder);
  at("Right", {540, 100}, holder);
  Entity* borderEntity = at("Border", {0, 0});
  auto* border = borderEntity->addComponent<BorderLineHandler>();
  border->topLineHolder = Handle<Entity>(holder);
  border->worldCamera = Handle<Camera2D>(cam);
  Entity* top = at("TopWall", {0, 0});
  auto* edge = top->addComponent<EdgeCollider2D>();
  // Starting points that differ from the layout line, so the checks below can pass only if the
  // wall was moved.
  edge->points = {{-1, 0}, {1, 0}};
  top->addComponent<LevelWallHandlers>();
  for (Entity* e : {camEntity, holder, borderEntity, top}) engine.place(*e);
  frames(2);
  std::vector<Vec2> expect = border->GetLinePoints(holder);
  ASSERT_EQ(expect.size(), 2u);
  // The expected line comes from the border itself, so one end is also checked directly against
  // the camera: the Left child's position is read as screen coordinates and converted to world
  // ones.
  EXPECT_EQ(expect[0], cam->screenToWorld({0, 100}));
  ASSERT_EQ(edge->points.size(), 2u);
  EXPECT_EQ(edge->points[0], expect[0]);
  PhysicsHit hit;  // the collider itself was rebuilt there
  ASSERT_TRUE(physics.raycast({0, 0}, {0, 1}, 100, hit));
  EXPECT_NEAR(hit.point.y, expect[0].y, 1e-3f);
}

}  // namespace
}  // namespace dl::test
