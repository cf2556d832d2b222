// The joker's changes of kind, the coin carrier's credit, the spawn animation and the spinner.
#include "MoverArena.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Enemies/Movement/CoinEnemyMovementController.h"
#include "game/Objects/Enemies/Movement/EnemyAppearTween.h"
#include "game/Objects/Enemies/Movement/JokerEnemyController.h"
#include "game/Objects/Enemies/Movement/Rotate.h"
#include "game/Objects/Enemies/Movement/Step90TurnEnemyMovementController.h"
#include "game/Objects/Enemies/Movement/ZigZagEnemyMovementController.h"
#include "game/Objects/Progression/Currency/CoinManager.h"

namespace dl::test {
namespace {

// A wallet of the round: only its round amount matters to the coin carrier.
struct TestWallet {
  IntVariable roundCoins;
  CoinManager manager;
  // The manager refers to the coins held beside it, so a copied wallet would still credit the
  // first one. The coins are declared first and therefore outlive the manager.
  TestWallet() { manager.currentRoundCollectedCoins = &roundCoins; }
  int collected() const { return roundCoins.value; }
};

class JokerArena : public MoverArena {
 protected:
  JokerEnemyController* joker = nullptr;
  EnemyMovementController* own = nullptr;
  // Borrowed movers in the order they are given to the joker, so joker->currentIndex also indexes
  // this list.
  std::vector<EnemyMovementController*> kinds;
  Entity *jokerLook = nullptr, *lookA = nullptr, *lookB = nullptr;

  // A joker with its own quarter-turn mover and `count` borrowed kinds (zig-zags), each with a look.
  void build(int count) {
    // The lambda runs before the entity is placed in the world, so the joker has its movers, looks
    // and timing before its first frame.
    auto* q = enemy<Step90TurnEnemyMovementController>({0, 0}, {1, 0, 0}, [&](Step90TurnEnemyMovementController& m) {
      Entity& e = m.entity();
      jokerLook = scene.createEntity("JokerLook", &e);
      lookA = scene.createEntity("LookA", &e);
      lookB = scene.createEntity("LookB", &e);
      for (int i = 0; i < count; ++i) {
        auto* z = e.addComponent<ZigZagEnemyMovementController>();
        // The arena's builder gives the ratio only to the mover it creates, so the added zig-zags
        // need it set here.
        z->planningMovementSpeedMultiplier = ratio.get();
        kinds.push_back(z);
      }
      joker = e.addComponent<JokerEnemyController>();
      joker->jokerMovementController.reset(&m);
      for (auto* k : kinds) joker->movementTypes.push_back(Handle<EnemyMovementController>(k));
      joker->jokerRenderer.reset(jokerLook);
      // Looks are matched to kinds by index. There are two whatever the count, so builds with
      // fewer kinds leave some unused.
      joker->rendererPerType = {Handle<Entity>(lookA), Handle<Entity>(lookB)};
      joker->planningRatio = ratio.get();
      // Without variance a change comes due about every 0.1 s, or five frames, which keeps the
      // frame limits in the tests predictable.
      joker->varianceForTime = 0;
      joker->timeBetweenChanges = 0.1f;
    });
    own = q;
  }
};

TEST_F(JokerArena, StartsInJokerFormWithNoBorrowedKind) {
  build(2);
  frames(1);
  EXPECT_TRUE(joker->isJokerForm);
  EXPECT_TRUE(own->enabled());
  for (auto* k : kinds) EXPECT_FALSE(k->enabled());
  EXPECT_TRUE(jokerLook->activeSelf());
  EXPECT_FALSE(lookA->activeSelf());
  EXPECT_FALSE(lookB->activeSelf());
  // An index is already drawn at creation although the joker wears its own form; with two kinds it
  // is 0 or 1.
  EXPECT_GE(joker->currentIndex, 0);
  EXPECT_LT(joker->currentIndex, 2);
}

TEST_F(JokerArena, ADrawEqualToTheCurrentIndexKeepsTheJokerForm) {
  build(1);  // every draw is 0, the index drawn at creation
  // 40 frames are 0.8 s, enough for several changes to come due. Each draw gives 0 again, which
  // matches the current index, so nothing is borrowed.
  frames(40);
  EXPECT_TRUE(joker->isJokerForm);
  EXPECT_TRUE(own->enabled());
  EXPECT_FALSE(kinds[0]->enabled());
}

TEST_F(JokerArena, BorrowsAKindThenReturnsLeavingItEnabledUntilTheNextChange) {
  build(2);
  frames(1);
  joker->currentIndex = -1;  // so the first draw always differs
  while (joker->isJokerForm && engine.time().frameCount < 100) frames(1);
  // The loop also ends when the engine's total frame count reaches its limit, so this tells a real
  // change from running out of frames. The count is never reset, which is why the limits rise from
  // 100 to 200 to 300.
  ASSERT_FALSE(joker->isJokerForm);
  int i = joker->currentIndex;
  EXPECT_FALSE(own->enabled());
  EXPECT_TRUE(kinds[static_cast<size_t>(i)]->enabled());
  // With two kinds, 1 - i is the other one: 1 for 0, and 0 for 1.
  EXPECT_FALSE(kinds[static_cast<size_t>(1 - i)]->enabled());
  EXPECT_FALSE(jokerLook->activeSelf());
  EXPECT_TRUE((i == 0 ? lookA : lookB)->activeSelf());
  // The next change returns to the joker form; the kind used last stays enabled beside it.
  while (!joker->isJokerForm && engine.time().frameCount < 200) frames(1);
  ASSERT_TRUE(joker->isJokerForm);
  // Going back to the joker form resets the index to -1, which no draw can equal, so the following
  // change is certain to borrow a kind.
  EXPECT_EQ(joker->currentIndex, -1);
  EXPECT_TRUE(own->enabled());
  EXPECT_TRUE(kinds[static_cast<size_t>(i)]->enabled());
  EXPECT_TRUE(jokerLook->activeSelf());
  EXPECT_FALSE(lookA->activeSelf());
  EXPECT_FALSE(lookB->activeSelf());
  // The change after that borrows a kind again and disables the one left enabled.
  while (joker->isJokerForm && engine.time().frameCount < 300) frames(1);
  ASSERT_FALSE(joker->isJokerForm);
  // The new draw is random and may pick the same kind as before, so the test counts enabled kinds
  // instead of naming one.
  int enabledKinds = 0;
  for (auto* k : kinds) enabledKinds += k->enabled() ? 1 : 0;
  EXPECT_EQ(enabledKinds, 1);
  EXPECT_FALSE(own->enabled());
}

TEST_F(JokerArena, TimerStandsStillAtWorldSpeedZero) {
  build(2);
  frames(1);
  // The change timer runs on time scaled by the ratio. The 30 frames below are 0.6 s, which at
  // ratio 1 would bring several changes.
  ratio->value = 0;
  float timer = joker->changeTimer;
  frames(30);
  EXPECT_FLOAT_EQ(joker->changeTimer, timer);
  EXPECT_TRUE(joker->isJokerForm);
}

TEST_F(JokerArena, WithoutKindsItStaysAJoker) {
  build(0);
  // Changes come due during these 0.6 s, but an empty list offers nothing to borrow, so the joker
  // keeps its own mover.
  frames(30);
  EXPECT_TRUE(joker->isJokerForm);
  EXPECT_TRUE(own->enabled());
}

class CoinArena : public MoverArena {};

TEST_F(CoinArena, CreditsItsCoinsOnEveryKindOfDeath) {
  auto value = std::make_shared<IntVariable>();
  value->value = 5;
  TestWallet wallet;
  Entity* player = scene.createEntity("Player");
  player->setTag("Player");
  Entity* other = scene.createEntity("Other");
  // Each pass uses a fresh enemy and a different way to die. The wallet is shared, so it ends at 3
  // * 5 = 15.
  for (int how = 0; how < 3; ++how) {
    auto* m = enemy<CoinEnemyMovementController>({0, 0}, {1, 0, 0}, [&](CoinEnemyMovementController& c) {
      c.coinValue = value.get();
      c.coinManager = &wallet.manager;
    });
    frames(1);
    auto* d = m->getComponent<DeathController>();
    int before = wallet.collected();
    if (how == 0) d->OnDeath(player);
    if (how == 1) d->Kill(other);  // whoever killed it
    if (how == 2) d->SelfDestruct();
    // No frame has run since the death call, so the credit must be made within the call itself.
    EXPECT_EQ(wallet.collected(), before + 5) << how;
    // The dead enemy is removed and a frame run before the next pass builds another at the same
    // spot.
    m->entity().destroy();
    frames(1);
  }
  EXPECT_EQ(wallet.collected(), 15);
}

TEST_F(CoinArena, SetUpTwiceStillCreditsOnce) {
  auto value = std::make_shared<IntVariable>();
  value->value = 2;
  TestWallet wallet;
  auto* m = enemy<CoinEnemyMovementController>({0, 0}, {1, 0, 0}, [&](CoinEnemyMovementController& c) {
    c.coinValue = value.get();
    c.coinManager = &wallet.manager;
  });
  frames(1);
  // If set-up linked the death twice, the single death below would credit 4 instead of 2.
  m->Setup();  // a second set-up keeps one death link
  m->getComponent<DeathController>()->SelfDestruct();
  EXPECT_EQ(wallet.collected(), 2);
}

TEST_F(CoinArena, AppearTweenGrowsTheEnemyThenMakesItAlive) {
  auto* m = enemy<CoinEnemyMovementController>({0, 0}, {1, 0, 0}, [](CoinEnemyMovementController& c) {
    c.getComponent<DeathController>()->isAlive = false;
    // A scale other than 1 shows that the tween grows the enemy back to its own size, not to a
    // fixed one.
    c.entity().setLocalScale({2, 2, 1});
    auto* appear = c.entity().addComponent<EnemyAppearTween>();
    appear->duration = 0.2f;
    auto& reg = TypeRegistry::instance();
    auto* death = c.getComponent<DeathController>();
    // Builds in code the binding that a template would carry: when the tween ends, it calls
    // SetAlive on the death controller with true.
    BoundCall call;
    call.target = Handle<Component>(death);
    call.method = reg.findMethod(*reg.typeOf(*death), "SetAlive");
    call.fixed = true;
    appear->OnAppeared.addCall(std::move(call));
  });
  auto* death = m->getComponent<DeathController>();
  // The tween lasts 0.2 s: after two frames (0.04 s) it is still growing, and after twelve more
  // (0.28 s) it has finished.
  frames(2);
  EXPECT_LT(m->entity().localScale().x, 2);
  EXPECT_FALSE(death->isAlive);
  EXPECT_TRUE(near(m->entity().position(), {0, 0, 0}, 1e-6f));  // motionless while appearing
  frames(12);
  EXPECT_TRUE(death->isAlive);
  EXPECT_NEAR(m->entity().localScale().x, 2, 1e-4f);
  frames(5);
  EXPECT_GT(m->entity().position().x, 0);
}

TEST_F(CoinArena, RotateSpinsAboutTheVerticalAxis) {
  Entity* e = scene.createEntity("Spinner");
  e->setLocalRotation(30);
  e->addComponent<Rotate>();
  engine.place(*e);
  frames(1);  // 100 degrees a second
  auto* r = e->getComponent<Rotate>();
  frames(45);
  // One frame plus 45 makes 46 steps of 2 degrees, so the angle is about 92.
  EXPECT_NEAR(r->angle.y, 100 * kDt * 46, 0.5f);
  // The spin about the vertical axis never touches the flat rotation. It shows as a horizontal
  // squeeze by the cosine of the angle: at 92 degrees the x scale is about -0.035, just past
  // edge-on and mirrored.
  EXPECT_FLOAT_EQ(e->localRotation(), 30);
  EXPECT_NEAR(e->localScale().x, std::cos(r->angle.y * kDeg2Rad), 1e-4f);
}

}  // namespace
}  // namespace dl::test
