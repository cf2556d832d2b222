// The analytics components: the start-time event, world identifiers without spaces, and the events of
// the victory and game-over screens, read back from the client's counts.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/Services/Analytics.h"

namespace dl::test {
namespace {

// Gives the analytics components a selected world and reads back what they sent. The tests never
// pass a world to a component, so its name can reach the events only through the selector placed
// in SetUp, whose selected id of 4 matches the world's ID.
class AnalyticsComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    services_ = &engine_.addModule<ServicesModule>();
    // The space in the name matters: the design ids are expected to carry NeonNest.
    world_->setName("Neon Nest");
    world_->ID = 4;
    holder_->creatures = {world_.get()};
    selectedId_->ID = "test.selectedCreatureID";
    selectedId_->SetValue(4);
    Entity* sel = scene_.createEntity("Selector");
    auto* s = sel->addComponent<CreatureSelectorHandler>();
    s->creatureHolder = holder_.get();
    s->selectedCreatureID = selectedId_.get();
    engine_.place(*sel);
  }
  void TearDown() override { log::setQuiet(false); }
  AnalyticsService& a() { return services_->analytics(); }
  // Looks the key up without inserting it, so a kind that was never sent counts as 0.
  int count(const std::map<std::string, int>& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? 0 : it->second;
  }

  // Members are initialised in the order they are declared, and scene_ is created from engine_, so
  // engine_ has to stay above it.
  Engine engine_;
  Scene& scene_ = engine_.createScene("T");
  ServicesModule* services_ = nullptr;
  std::shared_ptr<CreatureInformation> world_ = std::make_shared<CreatureInformation>();
  std::shared_ptr<CreatureHolder> holder_ = std::make_shared<CreatureHolder>();
  std::shared_ptr<PlayerPrefIntVariable> selectedId_ = std::make_shared<PlayerPrefIntVariable>();
};

TEST_F(AnalyticsComponents, TheStartTimeIsSecondsSinceLocalMidnight) {
  // 08:30:15 plus the one-hour offset is 09:30:15, and 9 * 3600 + 30 * 60 + 15 = 34215.
  ManualClock clock(fromDateTime(DateTime{2026, 3, 1, 8, 30, 15}), std::chrono::hours(1));
  Engine::current().system<WallClock>().use(&clock);
  EXPECT_EQ(SplashScreenAnalytics::SecondsSinceMidnight(), 34215);  // 09:30:15 local
  // The clock is a local of this test, so it is taken out of use before it goes out of scope.
  Engine::current().system<WallClock>().use(nullptr);
}

TEST_F(AnalyticsComponents, VictoryAndGameOverScreensSendTheirEvents) {
  auto score = std::make_shared<FloatVariable>();
  score->value = 1234.7f;
  auto bits = std::make_shared<IntVariable>();
  bits->value = 9;
  struct Case {
    bool victory;
    int design, complete, fail;
  };
  for (Case c : {Case{true, 2, 1, 0}, Case{false, 0, 0, 1}}) {
    // The counts keep growing over both cases, so each case is measured against a copy taken
    // before its screen is placed.
    auto before = a().sentByKind();
    Entity* e = scene_.createEntity(c.victory ? "Victory" : "GameOver");
    auto* end = e->addComponent<EndgameAnalytics>();
    end->score = score.get();
    end->coinsCollected = bits.get();
    end->isVictory = c.victory;
    // Placing the entity is enough to send the events; no frame runs before the counts are read.
    // That is why the fields are filled in first.
    engine_.place(*e);
    EXPECT_EQ(count(a().sentByKind(), "design") - count(before, "design"), c.design);
    // Completed and failed rounds both count under the kind "progression", so the check adds the
    // two expectations and cannot tell them apart.
    EXPECT_EQ(count(a().sentByKind(), "progression") - count(before, "progression"), c.complete + c.fail);
  }
  // identifiers carry the world's name without its spaces
  EXPECT_EQ(count(a().sentByDesignId(), "LEVEL:BITS:NeonNest"), 1);
  // Still one after both screens, because game over sends no design events.
  EXPECT_EQ(count(a().sentByDesignId(), "LEVEL:BOOSTERS_USED:NeonNest"), 1);
}

// Thirty frames of 0.1 s make a round of 3 s; the tolerance of 0.15 allows for one frame more or
// less and for float rounding. The second OnLevelDone must add neither another time event nor
// another progression event.
TEST_F(AnalyticsComponents, ARoundSendsItsStartAndItsTimeOnce) {
  Entity* e = scene_.createEntity("Round");
  auto* level = e->addComponent<LevelAnalyticsController>();
  engine_.place(*e);
  for (int i = 0; i < 30; ++i) engine_.runFrame(0.1f);
  level->OnLevelDone();
  level->OnLevelDone();
  EXPECT_EQ(count(a().sentByKind(), "progression"), 1);
  EXPECT_EQ(count(a().sentByDesignId(), "LEVEL:TIME:NeonNest"), 1);
  EXPECT_NEAR(level->levelTimer, 3.0f, 0.15f);
}

}  // namespace
}  // namespace dl::test
