// The round's feature tutorials. First-time pop-ups: the first pick-up of a kind a player meets is
// pointed at, VEX explains it, planning and the clock wait until the player taps; two kinds met
// together are explained one after the other; a kind met before shows nothing. The booster lesson:
// for a player who owns a booster, after the first run.
#include <gtest/gtest.h>

#include "RoundSceneFixture.h"
#include "engine/data/SceneLoader.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Tutorials/Dialogue.h"
#include "game/Objects/Tutorials/PopUpTutorials.h"

namespace dl::test {
namespace {

class FirstSight : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    prefs.setInt("hasSeenBoosterTutorial", 0);  // a player new to the booster lesson
  }
  void meetFresh(std::initializer_list<const char*> kinds) {
    for (const char* k : kinds) prefs.setInt(std::string("firstMet.") + k, 0);
  }
  PopUpTutorialController* popUps() { return PopUpTutorialController::instance(); }
  // The dialog of the pop-up on screen (the upper or the lower one), or nullptr.
  DialogController* shownDialog() {
    PopUpTutorialController* p = popUps();
    PickupTutorialShower* s = p ? p->showerInstance.get() : nullptr;
    if (!s) return nullptr;
    for (DialogController* d : {s->dialogUpper.get(), s->dialogLower.get()})
      if (d && d->entity().activeInHierarchy()) return d;
    return nullptr;
  }
  // Taps the pop-up until its line has typed out and it closes (at most a few taps).
  void tapAway(DialogController* d) {
    Handle<Entity> e(&d->entity());
    for (int i = 0; i < 4 && e.get() && e->activeInHierarchy(); ++i) {
      input.scripted().click(e->path() + "/Tap");
      seconds(0.3f);
    }
  }
};

TEST_F(FirstSight, TwoKindsMetTogetherAreExplainedOneAfterTheOtherWhileTheRoundWaits) {
  meetFresh({"PickUpSpeedUp", "PickUpOneUp"});
  Open();
  ASSERT_NE(popUps(), nullptr);
  BoolVariable* userActive = get<BoolVariable>("IsUserActive");
  BoolVariable* clock = get<BoolVariable>("IsTimerActive");
  EXPECT_TRUE(clock->value);
  instantiate(std::string("PickUpSpeedUp"), {-2, 2, 0}, 0);
  instantiate(std::string("PickUpOneUp"), {2, -3, 0}, 0);
  frames(2);
  DialogController* first = shownDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->currentLine()->localizationTag, "TUTO_PICKUP_SPEED");
  EXPECT_EQ(popUps()->waiting(), 1u);
  EXPECT_FALSE(userActive->value);
  EXPECT_FALSE(clock->value);
  const float timeLeft = get<FloatVariable>("RoundTimer")->value;
  seconds(2);
  EXPECT_EQ(get<FloatVariable>("RoundTimer")->value, timeLeft) << "the clock waits for the tap";
  tapAway(first);
  DialogController* second = shownDialog();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->currentLine()->localizationTag, "TUTO_PICKUP_LIFE");
  EXPECT_FALSE(userActive->value);
  tapAway(second);
  EXPECT_EQ(shownDialog(), nullptr);
  EXPECT_TRUE(userActive->value);
  EXPECT_TRUE(clock->value);
  EXPECT_EQ(prefs.getInt("firstMet.PickUpSpeedUp", 0), 1);
  // Met now: the next of the kind shows nothing.
  instantiate(std::string("PickUpSpeedUp"), {0, 3, 0}, 0);
  frames(2);
  EXPECT_EQ(shownDialog(), nullptr);
  EXPECT_TRUE(userActive->value);
}

TEST_F(FirstSight, APickUpGoneBeforeItsTurnIsNotExplained) {
  meetFresh({"PickUpSpeedUp", "PickUpBits"});
  Open();
  instantiate(std::string("PickUpSpeedUp"), {-2, 2, 0}, 0);
  Entity* bits = instantiate(std::string("PickUpBits"), {2, 2, 0}, 0);
  frames(2);
  ASSERT_NE(shownDialog(), nullptr);
  bits->destroy();  // collected or expired while it waited
  frames(1);
  tapAway(shownDialog());
  EXPECT_EQ(shownDialog(), nullptr);
  EXPECT_TRUE(get<BoolVariable>("IsUserActive")->value);
}

TEST_F(FirstSight, TheBoosterLessonIsForPlayersWhoOwnOneAndComesAfterTheFirstRun) {
  // Owning none: the lesson leaves at once and counts as unseen.
  Open();
  EXPECT_EQ(find("Canvas/BoosterTutorial"), nullptr);
  EXPECT_EQ(prefs.getInt("hasSeenBoosterTutorial", 0), 0);
}

TEST_F(FirstSight, TheBoosterLessonTellsItsStoryAfterTheFirstRunAndFillsTheEmptyStocks) {
  get<PlayerPrefIntVariable>("BoosterSpeedOwned")->SetValue(2);
  Open();
  Entity* lesson = find("Canvas/BoosterTutorial");
  ASSERT_NE(lesson, nullptr);
  Entity* bubble = find("Canvas/BoosterTutorial/Dialog");
  EXPECT_FALSE(bubble->activeSelf());  // nothing during the first planning
  drag({270, 700}, {0, 3});
  click("Canvas/HUD/Launch");
  runUntilPlanning();
  frames(2);
  ASSERT_TRUE(bubble->activeSelf());
  EXPECT_EQ(bubble->getComponent<DialogController>()->currentLine()->localizationTag, "TUTO_BOOSTER_STORY");
  EXPECT_EQ(prefs.getInt("boosterSpeedOwned", 0), 2);
  EXPECT_EQ(prefs.getInt("boosterInvincibleOwned", 0), 1);  // one of each missing booster to try
  EXPECT_EQ(prefs.getInt("boosterTimeOwned", 0), 1);
  EXPECT_EQ(prefs.getInt("hasSeenBoosterTutorial", 0), 1);
  for (int i = 0; i < 4 && bubble->activeSelf(); ++i) {
    input.scripted().click("Canvas/BoosterTutorial/Dialog/Tap");
    seconds(0.5f);
  }
  EXPECT_FALSE(bubble->activeSelf());
}

}  // namespace
}  // namespace dl::test
