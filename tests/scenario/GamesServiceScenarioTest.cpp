// The games service in the real scenes: kills in the round drive the kill-count achievements by the
// change of each quotient, a kill without a killer counts for nobody, a signed-out player sends
// nothing, each world's best score reaches its own leaderboard, the trophies screen shows them, and the
// settings button announces "Signed in" only when the service signed the player in.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedLabel.h"
#include "game/Objects/Achievements/Achievements.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/RoundFlow/EndOfRound/ResultScreens.h"
#include "game/Objects/RoundFlow/GameManager.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

using Op = LocalGamesService::Op;

// Parses the project's own ServiceSettings.json, so the games service in these tests knows the
// leaderboards and achievements that the content defines. Two fields are replaced for the tests:
// the answer delay and the folder the service keeps its data in.
ServiceSettings contentSettings(const std::filesystem::path& dataDir) {
  std::ifstream in(dl::test::contentDir() / "text" / "ServiceSettings.json");
  std::stringstream ss;
  ss << in.rdbuf();
  ServiceSettings s = ServiceSettings::parse(ss.str(), "ServiceSettings");
  // The tests run two or three frames after a request and then check its outcome, so the delay
  // from the content must not apply.
  s.games.answerDelaySeconds = 0;
  s.dataDir = dataDir;
  return s;
}

// Returns a path and creates nothing there. The process id keeps test processes running side by
// side apart. Tests in one process share the path, so what an earlier one left is removed first,
// otherwise its scores and sign-in could carry over.
std::filesystem::path freshDir() {
  auto d = std::filesystem::temp_directory_path() / ("dashline-games-scn-" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  return d;
}

// Puts a services module with a local games service into the round fixture's engine. A test acts
// through the scenes or the kill channel, lets a few frames pass, then reads what the service
// received: requests by kind, and steps by achievement.
class GamesInScenes : public RoundScene {
 protected:
  void TearDown() override {
    // An empty submitter replaces the one that the start-up registered. Left in place, it could be
    // found again by a later test whose engine gets the same address, and hasSubmitter() would
    // then hold before that test's start-up ran.
    LeaderboardSubmission::setLeaderboardSubmitter(engine, {});  // kept by engine address
    RoundScene::TearDown();
    std::filesystem::remove_all(dir);
  }
  LocalGamesService& games() { return *services.localGames(); }
  // The ASSERT leaves this helper and not the calling test, which goes on after a failed sign-in.
  void signIn() {
    games().signIn(nullptr);
    frames(2);
    ASSERT_TRUE(games().signedIn());
  }
  // The round's enemy-killed channel, as a struck enemy raises it.
  void kill(int n, bool withKiller = true) {
    // The first handle of the pair is the killer, which `withKiller` false leaves empty. The
    // player's entity fills the other places, so no enemy has to be spawned, but the round must be
    // open. The n calls come back to back, with no frame between them.
    auto* channel = get<EventObjectScriptable>("OnEnemyKilled");
    for (int i = 0; i < n; ++i) {
      if (withKiller) channel->Call(TwoObject{Handle<Entity>(player), Handle<Entity>(player)});
      else channel->Call(TwoObject{Handle<Entity>(), Handle<Entity>(player)});
    }
    frames(2);  // the answers
  }
  // A key that was never written reads as 0, the same as a stored 0.
  int stored(const std::string& key) { return prefs.getInt(key, 0); }
  // The path is relative to the menu's Canvas, so "Trophies/Status" and not
  // "Canvas/Trophies/Status" as click() takes it. The main menu must be open, since its scene is
  // dereferenced unchecked.
  Entity* menu(const std::string& path) {
    for (Entity* root : engine.scene("MainMenu")->roots())
      if (root->name() == "Canvas") return root->findChild(path);
    return nullptr;
  }
  // Takes a toast only if it has a label and sits below a Canvas, since one outside a canvas would
  // exist without being drawn. The tests compare the whole list, so a missing toast and an extra
  // one both fail.
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (ToastPopUpController* t : engine.findComponents<ToastPopUpController>())
      if (Label* l = t->toastText.get(); l && t->getComponentInParent<Canvas>()) out.push_back(l->text);
    return out;
  }

  // The games service's start-up step, as the start-up chain runs it.
  void startGamesService() {
    prefs.setInt("hasPlayedOnce", 1);  // a returning player: the start-up leads to the menu
    ASSERT_TRUE(engine.loadSceneNow("Startup", LoadMode::Single));
    for (int i = 0; i < 600 && !engine.scene("MainMenu"); ++i) frames(1);
    ASSERT_NE(engine.scene("MainMenu"), nullptr);
    // Proves that the chain got as far as registering the submitter. Without this, a test that
    // expects no score to be sent could pass just because nobody was there to send it.
    ASSERT_TRUE(LeaderboardSubmission::hasSubmitter(engine));
  }
  // Polls frame by frame and stops as soon as the scene is there, with 150 frames as the limit.
  void waitFor(const char* scene) {
    for (int i = 0; i < 150 && !engine.sceneByName(scene).valid(); ++i) frames(1);
    ASSERT_TRUE(engine.sceneByName(scene).valid()) << scene;
  }

  // `dir` has to stay above `services`: members are initialised in the order of declaration, and
  // the module's settings need the path. Both are set while the fixture is constructed, so the
  // module is in the engine before SetUp() runs.
  std::filesystem::path dir = freshDir();
  ServicesModule& services = engine.addModule<ServicesModule>(contentSettings(dir));
};

TEST_F(GamesInScenes, KillsIncrementTheAchievementsByTheChangeOnly) {
  signIn();
  Open();
  // A signed-in player's kills are stored under a key that ends in the player's id, so the sign-in
  // has to come first. Signed out, the key has no suffix.
  const std::string key = "NumberOfEnemiesKilled" + games().player().id;
  struct Case { int killsTo; int s100, s250, s500; };
  int done = 0;
  // The columns are running totals, each the kills divided by the achievement's step size, rounded
  // down. At 250 kills that is 250/100 = 2, 250/250 = 1 and 250/500 = 0. Going from 100 to 150
  // changes no quotient.
  for (Case c : {Case{99, 0, 0, 0}, Case{100, 1, 0, 0}, Case{150, 1, 0, 0}, Case{250, 2, 1, 0}, Case{500, 5, 2, 1}}) {
    kill(c.killsTo - done);
    done = c.killsTo;
    EXPECT_EQ(stored(key), c.killsTo);
    EXPECT_EQ(games().stepsReceived("ACH_KILLS_100"), c.s100) << c.killsTo << " kills";
    EXPECT_EQ(games().stepsReceived("ACH_KILLS_250"), c.s250) << c.killsTo << " kills";
    EXPECT_EQ(games().stepsReceived("ACH_KILLS_500"), c.s500) << c.killsTo << " kills";
  }
  EXPECT_EQ(games().requests(Op::Increment), 5 + 2 + 1) << "one request per step gained, none for a kill that gains none";
}

TEST_F(GamesInScenes, SigningOutDuringARoundStopsTheIncrements) {
  signIn();
  Open();
  // The sign-out comes after the round has opened, so a sign-in state remembered from the round's
  // start would show up here as increments.
  games().signOut(nullptr);
  frames(2);
  ASSERT_FALSE(games().signedIn());
  // 100 kills would give a signed-in player the first step of ACH_KILLS_100, so the 0 below has
  // meaning.
  kill(100);
  EXPECT_EQ(games().requests(Op::Increment), 0) << "nothing is sent for an account no longer signed in";
}

TEST_F(GamesInScenes, AKillWithoutAKillerCountsForNobody) {
  signIn();
  Open();
  const std::string key = "NumberOfEnemiesKilled" + games().player().id;
  kill(3, false);
  // Raises the channel without any pair at all, which the kill counter has to survive as well.
  get<EventObjectScriptable>("OnEnemyKilled")->CallEventNull();
  EXPECT_EQ(stored(key), 0);
  // Two kills with a killer show that the counter is listening, so the 0 above does not come from
  // a dead channel.
  kill(2);
  EXPECT_EQ(stored(key), 2);
}

TEST_F(GamesInScenes, ASignedOutPlayerCountsKillsOnTheDeviceAndSendsNothing) {
  // With the submitter registered, the missing Submit further down is due to the player being
  // signed out.
  startGamesService();
  Open();
  kill(120);
  EXPECT_EQ(stored("NumberOfEnemiesKilled"), 120);
  EXPECT_EQ(games().requests(Op::Increment), 0);
  find("Round")->getComponent<GameManager>()->OnGameOver();
  waitFor("GameOver");
  EXPECT_EQ(games().requests(Op::Submit), 0);
}

TEST_F(GamesInScenes, EachWorldsBestScoreReachesItsOwnLeaderboardAndTheTrophiesScreen) {
  signIn();
  startGamesService();
  auto* worlds = get<CreatureHolder>("WorldHolder");
  CreatureInformation* w1 = worlds->creatures[0];
  CreatureInformation* w2 = worlds->creatures[1];
  // A round of the world lost with its best score `highScore` already stored: the end screen's chain
  // keeps the best and hands it to the world's leaderboard.
  auto endRound = [&](CreatureInformation* world, int highScore) {
    prefs.setInt("selectedCreatureID", world->ID);
    get<PlayerPrefIntVariable>("SelectedCreatureID")->SetValue(world->ID);
    // Written straight to the variable, so a later round can also start from a lower best than the
    // one already sent.
    world->highScore->SetValue(highScore);
    Open();
    find("Round")->getComponent<GameManager>()->OnGameOver();
    waitFor("GameOver");
    frames(2);
  };
  endRound(w1, 300);
  endRound(w1, 200);  // a lower best is sent and changes nothing
  endRound(w2, 120);
  // One request for each of the three rounds, the lower score included: it is the leaderboard, not
  // the sender, that keeps 300 over 200.
  EXPECT_EQ(games().requests(Op::Submit), 3);

  ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
  frames(3);
  click("Canvas/TrophiesButton");
  frames(2);
  click("Canvas/Trophies/LeaderboardsTab");
  frames(3);
  Entity* rows = menu("Trophies/Leaderboards/Rows");
  ASSERT_NE(rows, nullptr);
  // Rows are named after the world's leaderboard, so a score filed under another world's board is
  // looked up in the wrong row and fails.
  auto text = [&](const std::string& path) { return rows->findChild(path)->getComponent<Label>()->text; };
  EXPECT_EQ(text(w1->leaderBoardName + "/Score"), "300");
  EXPECT_EQ(text(w1->leaderBoardName + "/Rank"), "#1");
  EXPECT_EQ(text(w2->leaderBoardName + "/Score"), "120");
  // The third world was not played in this test, so its row has no score to show.
  EXPECT_EQ(text(worlds->creatures[2]->leaderBoardName + "/Score"), "no score yet");

  click("Canvas/Trophies/AchievementsTab");
  frames(3);
  Entity* row = menu("Trophies/Achievements/Row1");
  ASSERT_TRUE(row->activeInHierarchy());
  // No enemy was killed in these rounds, which leaves the progress and the count below at 0.
  EXPECT_EQ(row->findChild("Progress")->getComponent<Label>()->text, "0 / 100");
  EXPECT_EQ(menu("Trophies/Achievements/Kills")->getComponent<Label>()->text, "Enemies defeated: 0");
}

TEST_F(GamesInScenes, EveryWorldsLeaderboardIsOneOfTheServiceProjects) {
  const ServiceSettings project = contentSettings(dir);
  for (CreatureInformation* c : get<CreatureHolder>("WorldHolder")->creatures) {
    ASSERT_NE(c, nullptr);
    // A world with an empty name has no leaderboard to check.
    if (c->leaderBoardName.empty()) continue;
    bool known = false;
    for (const LeaderboardDefinition& d : project.games.leaderboards) known = known || d.id == c->leaderBoardName;
    EXPECT_TRUE(known) << c->leaderBoardName << " is not a leaderboard of the games-service project (ServiceSettings.json)";
  }
}

TEST_F(GamesInScenes, TheTrophiesButtonSignsASignedOutPlayerInFirst) {
  ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
  frames(3);
  // Armed before the click, because opening the trophies starts the sign-in by itself. It spoils
  // one request: the sign-in button's attempt afterwards succeeds.
  games().failNext(Op::SignIn);
  click("Canvas/TrophiesButton");
  frames(3);
  EXPECT_FALSE(games().signedIn());
  EXPECT_TRUE(menu("Trophies/SignIn")->activeInHierarchy());
  EXPECT_EQ(menu("Trophies/Status")->getComponent<Label>()->text, "Sign-in failed. Try again later.");
  click("Canvas/Trophies/SignIn/SignInButton");
  frames(3);
  EXPECT_TRUE(games().signedIn());
  EXPECT_TRUE(menu("Trophies/Achievements")->activeInHierarchy());
  EXPECT_FALSE(menu("Trophies/SignIn")->activeInHierarchy());
}

TEST_F(GamesInScenes, TheSettingsButtonShowsSignedInOnlyWhenTheServiceSignedThePlayerIn) {
  ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
  frames(3);
  // The same label is read through all three presses, so it has to follow each change of state
  // while the panel stays open.
  Label* buttonText = menu("Settings/GamesService/SignIn/Text")->getComponent<Label>();
  click("Canvas/SettingsButton");
  EXPECT_EQ(buttonText->text, "SIGN IN");

  games().failNext(Op::SignIn);
  click("Canvas/Settings/GamesService/SignIn");
  frames(3);
  EXPECT_FALSE(games().signedIn());
  EXPECT_EQ(toasts(), std::vector<std::string>{"Sign-in failed"});
  EXPECT_EQ(buttonText->text, "SIGN IN");
  // toasts() is compared as a whole list, so this toast must be gone before the next press or the
  // list would hold two.
  seconds(4);  // the toast goes

  click("Canvas/Settings/GamesService/SignIn");
  frames(3);
  EXPECT_TRUE(games().signedIn());
  EXPECT_EQ(toasts(), std::vector<std::string>{"Signed in"}) << "drawn on the menu's canvas";
  EXPECT_EQ(buttonText->text, "SIGN OUT");
  seconds(4);

  click("Canvas/Settings/GamesService/SignIn");
  frames(3);
  EXPECT_FALSE(games().signedIn());
  EXPECT_EQ(toasts(), std::vector<std::string>{"Signed out"});
  EXPECT_EQ(buttonText->text, "SIGN IN");
}

}  // namespace
}  // namespace dl::test
