// The tutorial round's last lesson, played in the real scene: three enemies against the clock. Struck in
// time, VEX congratulates and the menu opens; when the clock runs out first, VEX says so and the menu
// opens all the same (the tutorial cannot be lost).
#include <gtest/gtest.h>

#include "RoundSceneFixture.h"
#include "game/Objects/Tutorials/Dialogue.h"
#include "game/Objects/Units/DeathController.h"

namespace dl::test {
namespace {

class TutorialRound : public RoundScene {
 protected:
  Entity* at(const std::string& path) {
    Scene* s = engine.scene("Tutorial");
    if (!s) return nullptr;
    const size_t slash = path.find('/');
    for (Entity* root : s->roots())
      if (root->name() == path.substr(0, slash)) return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
    return nullptr;
  }
  // Opens the tutorial round straight at its last lesson, the countdown over.
  void openAtTheClockLesson() {
    ASSERT_TRUE(engine.loadSceneNow("Tutorial", LoadMode::Single));
    at("Story")->setActive(false);
    at("Canvas/Countdown")->setActive(true);
    seconds(2.5f);
    ASSERT_TRUE(get<BoolVariable>("HasLevelStarted")->value);
    at("Enemies")->setActive(true);
    frames(1);
    dialog = at("Canvas/Dialog")->getComponent<DialogController>();
    ASSERT_NE(dialog, nullptr);
  }
  // Taps the dialog until it shows another line than `tag` (at most a few taps); the last line's tap
  // may end the scene, and the dialog with it.
  void tapPast(const char* tag) {
    Handle<DialogController> d(dialog);
    auto showing = [&] { return d.get() && d->currentLine() && d->currentLine()->localizationTag == tag; };
    for (int i = 0; i < 4 && showing(); ++i) {
      input.scripted().click("Canvas/Dialog/Tap");
      seconds(0.4f);
    }
  }
  bool menuOpenWithin(float s) {
    for (int n = 0; n < int(s / kDt) && !engine.sceneByName("MainMenu").valid(); ++n) frames(1);
    return engine.sceneByName("MainMenu").valid() && !engine.sceneByName("Tutorial").valid();
  }
  DialogController* dialog = nullptr;
};

TEST_F(TutorialRound, StrikingTheThreeInTimeEndsInTheMenu) {
  openAtTheClockLesson();
  EXPECT_EQ(dialog->currentLine()->localizationTag, "TUTO_ENEMIES_WAVE");
  EXPECT_FALSE(at("Wave")->activeSelf());
  tapPast("TUTO_ENEMIES_WAVE");
  EXPECT_EQ(dialog->currentLine()->localizationTag, "TUTO_ENEMIES_GO");
  EXPECT_TRUE(at("Wave")->activeSelf());
  EXPECT_TRUE(get<BoolVariable>("IsTimerActive")->value);
  seconds(1);  // the three have appeared
  Entity* creature = engine.findWithTag("Player");
  for (const char* w : {"Wave/W1", "Wave/W2", "Wave/W3"}) at(w)->getComponent<DeathController>()->Kill(creature);
  frames(2);
  EXPECT_EQ(dialog->currentLine()->localizationTag, "TUTO_ENEMIES_DONE");
  EXPECT_FALSE(get<BoolVariable>("IsTimerActive")->value) << "won: the clock stops";
  tapPast("TUTO_ENEMIES_DONE");
  EXPECT_TRUE(menuOpenWithin(5));
  EXPECT_FALSE(get<BoolVariable>("IsPlayingTutorial")->value);
  EXPECT_TRUE(get<BoolVariable>("IsUserActive")->value);
}

TEST_F(TutorialRound, TheClockRunningOutFirstEndsInTheMenuToo) {
  openAtTheClockLesson();
  tapPast("TUTO_ENEMIES_WAVE");
  ASSERT_EQ(dialog->currentLine()->localizationTag, "TUTO_ENEMIES_GO");
  seconds(47);  // the first world's 45 seconds
  EXPECT_EQ(dialog->currentLine()->localizationTag, "TUTO_TIME_UP");
  EXPECT_FALSE(at("Enemies")->activeSelf());
  EXPECT_NE(state(), GameState::GameOver) << "no end screen: the tutorial is not lost";
  tapPast("TUTO_TIME_UP");
  EXPECT_TRUE(menuOpenWithin(5));
}

}  // namespace
}  // namespace dl::test
