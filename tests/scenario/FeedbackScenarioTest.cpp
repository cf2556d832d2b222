// The one-time feedback prompt on the real main menu: a lost round counts a game; the prompt shows the
// first time the menu opens with five games or more (also when retried rounds went past five without
// the menu), once, and the games count is not changed by showing it.
#include <gtest/gtest.h>

#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Services/PlatformServices.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

class Feedback : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    games()->SetValue(0);
    get<PlayerPrefIntVariable>("FeedbackPromptShown")->SetValue(0);
  }
  PlayerPrefIntVariable* games() { return get<PlayerPrefIntVariable>("PlayerNumberOfGames"); }
  bool promptShown() {
    if (!engine.loadSceneNow("MainMenu", LoadMode::Single)) {
      ADD_FAILURE() << "the menu does not open";
      return false;
    }
    frames(3);
    auto* m = engine.findComponent<FeedbackPopupManager>();
    return m && m->popupCanvas.get() && m->popupCanvas.get()->activeSelf();
  }
};

TEST_F(Feedback, ALostRoundCountsAGame) {
  Open();
  get<IntVariable>("PlayerLives")->SetValue(1);
  death->OnLoseLife();
  for (int i = 0; i < 400 && !engine.sceneByName("GameOver").valid(); ++i) frames(1);
  ASSERT_TRUE(engine.sceneByName("GameOver").valid());
  seconds(1);
  EXPECT_EQ(games()->LatestValue(), 1);
}

TEST_F(Feedback, ThePromptShowsOnceFromFiveGamesOn) {
  struct Case {
    int games;
    bool shown;
  } cases[] = {{4, false}, {5, true}, {7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.games);
    games()->SetValue(c.games);
    get<PlayerPrefIntVariable>("FeedbackPromptShown")->SetValue(0);
    EXPECT_EQ(promptShown(), c.shown);
    EXPECT_EQ(games()->LatestValue(), c.games) << "the count is the games played, nothing else";
    if (c.shown) {
      EXPECT_FALSE(promptShown()) << "once";
    }
  }
}

}  // namespace
}  // namespace dl::test
