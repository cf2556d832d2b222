// The local games service: answers on a later frame, requests of a signed-out player refused, injected
// failures, achievements capped at their total, the best score kept, and everything read back by the
// next run on the same data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/services/GamesService.h"

namespace dl {
namespace {

// Exercises the local games service against a small project of two achievements and two
// leaderboards, kept in a temporary data folder. The fixture opens the service on an emptied
// folder and steps it by hand, because requests are answered during updates and not in the call.
// Its helpers turn each callback into a return value, so the tests read as sign in, change
// something, ask for it back. Building a second service on the same folder stands for the next run
// of the game.
GamesServiceSettings project() {
  return GamesServiceSettings::fromJson(nlohmann::json::parse(R"({
    "answerDelaySeconds": 0,
    "achievements": [{"id": "A1", "totalSteps": 1}, {"id": "A4", "name": "FOUR", "totalSteps": 4}],
    "leaderboards": [{"id": "W1"}, {"id": "W2"}]})"), "test");
}

class LocalGames : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder, and
    // clearing it first removes what an earlier run may have left.
    dir = std::filesystem::temp_directory_path() / ("dashline-games-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    games.emplace(project(), dir);
  }
  void TearDown() override {
    // The service goes first, so that it no longer uses the folder when its files are deleted.
    games.reset();
    std::filesystem::remove_all(dir);
  }
  void frame() { games->update(1.0 / 60); }
  // Runs a request to its answer and returns the success flag.
  template <class F> bool ask(F request) {
    // An empty optional tells "not answered yet" from "answered no". After ten frames without an
    // answer the test fails, and false is returned.
    std::optional<bool> answer;
    request([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer) << "answered inside the call";
    for (int i = 0; i < 10 && !answer; ++i) frame();
    EXPECT_TRUE(answer) << "never answered";
    return answer.value_or(false);
  }
  bool signIn() { return ask([&](auto done) { games->signIn(done); }); }
  int64_t best(const std::string& board) {
    std::optional<int64_t> score;
    games->loadScores(board, [&](bool ok, std::vector<LeaderboardScore> list) {
      // -1 stands for a refused request or an empty board, and -2 below for no answer at all, so
      // neither can be taken for a score in these tests.
      score = ok && !list.empty() ? list.front().score : -1;
    });
    for (int i = 0; i < 10 && !score; ++i) frame();
    return score.value_or(-2);
  }
  std::vector<AchievementProgress> achievements() {
    std::vector<AchievementProgress> out;
    bool done = false;
    games->loadAchievements([&](bool, std::vector<AchievementProgress> list) {
      out = std::move(list);
      done = true;
    });
    for (int i = 0; i < 10 && !done; ++i) frame();
    return out;
  }

  std::filesystem::path dir;
  std::optional<LocalGamesService> games;
};

TEST_F(LocalGames, SignInIsAnsweredOnALaterFrameAndAFailedOneChangesNothing) {
  EXPECT_FALSE(games->signedIn());
  // The injected failure is used up by one request: the second sign-in below succeeds with nothing
  // switched back.
  games->failNext(LocalGamesService::Op::SignIn);
  EXPECT_FALSE(signIn());
  EXPECT_FALSE(games->signedIn());
  EXPECT_EQ(games->player().state, GamesPlayer::State::SignedOut);
  bool answered = false;
  games->signIn([&](bool) { answered = true; });
  EXPECT_TRUE(games->busy()) << "pending until the answer";
  // One frame is enough because the project sets the answer delay to 0.
  frame();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(games->busy());
  EXPECT_TRUE(games->signedIn());
  EXPECT_FALSE(games->player().id.empty());
  EXPECT_TRUE(ask([&](auto done) { games->signOut(done); }));
  EXPECT_FALSE(games->signedIn());
}

TEST_F(LocalGames, ASignedOutPlayersRequestsAreRefused) {
  EXPECT_FALSE(ask([&](auto done) { games->incrementAchievement("A1", 1, done); }));
  EXPECT_FALSE(ask([&](auto done) { games->submitScore("W1", 10, 0, done); }));
  EXPECT_EQ(games->stepsReceived("A1"), 0);
  signIn();
  // Signing in first makes the board readable, so -1 here means that it is empty, not that the
  // request was refused.
  EXPECT_EQ(best("W1"), -1) << "nothing was kept";
}

TEST_F(LocalGames, AchievementsGrowByTheirStepsUpToTheirTotal) {
  signIn();
  struct Case { const char* id; int steps; bool ok; };
  // A4 gets 3 + 3 = 6 steps towards a total of 4, and the second call still succeeds. An unknown
  // id and a negative step count are refused.
  for (Case c : {Case{"A4", 3, true}, Case{"A4", 3, true}, Case{"A1", 1, true}, Case{"nope", 1, false}, Case{"A4", -1, false}})
    EXPECT_EQ(ask([&](auto done) { games->incrementAchievement(c.id, c.steps, done); }), c.ok) << c.id << " " << c.steps;
  auto list = achievements();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, "A1");
  EXPECT_TRUE(list[0].unlocked);
  EXPECT_EQ(list[1].name, "FOUR");
  EXPECT_EQ(list[1].currentSteps, 4) << "capped at the total";
  EXPECT_TRUE(list[1].unlocked);
  // The steps received are counted without the cap: 6 here, while the progress shown stops at 4.
  EXPECT_EQ(games->stepsReceived("A4"), 6);
}

TEST_F(LocalGames, EachLeaderboardKeepsThePlayersBestScore) {
  signIn();
  // A score below the best is still accepted, but does not replace it: after 300, 120, 450 and 200
  // the board holds 450.
  for (int64_t s : {300, 120, 450, 200}) EXPECT_TRUE(ask([&](auto done) { games->submitScore("W1", s, 0, done); }));
  EXPECT_TRUE(ask([&](auto done) { games->submitScore("W2", 90, 0, done); }));
  EXPECT_FALSE(ask([&](auto done) { games->submitScore("Unknown", 90, 0, done); }));
  EXPECT_EQ(best("W1"), 450);
  EXPECT_EQ(best("W2"), 90);
  games->failNext(LocalGamesService::Op::Submit);
  EXPECT_FALSE(ask([&](auto done) { games->submitScore("W2", 999, 0, done); }));
  // The refused 999 would have been the new best, so 90 shows that a failed submission stores
  // nothing.
  EXPECT_EQ(best("W2"), 90);
}

TEST_F(LocalGames, TheAccountAndItsProgressAreReadBackByTheNextRun) {
  signIn();
  const std::string id = games->player().id;
  ask([&](auto done) { games->incrementAchievement("A4", 2, done); });
  ask([&](auto done) { games->submitScore("W1", 77, 0, done); });
  // emplace destroys the old service before it builds the new one, so the two never use the folder
  // at the same time. There is no new sign-in: the state has to come from the stored data.
  games.emplace(project(), dir);
  EXPECT_TRUE(games->signedIn());
  EXPECT_EQ(games->player().id, id);
  EXPECT_EQ(achievements()[1].currentSteps, 2);
  EXPECT_EQ(best("W1"), 77);
}

TEST_F(LocalGames, ADamagedStoreIsSetAsideAndAFreshOneStarted) {
  // The service made in SetUp is closed before its database file is overwritten.
  games.reset();
  std::filesystem::create_directories(dir);
  {
    FILE* f = std::fopen((dir / "games.db").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a database at all, not even close to one........................", f);
    std::fclose(f);
  }
  games.emplace(project(), dir);
  EXPECT_FALSE(games->signedIn());
  EXPECT_TRUE(signIn());
  // The unreadable file is kept under a new name instead of being deleted.
  EXPECT_TRUE(std::filesystem::exists(dir / "games.db.damaged"));
}

TEST(GamesProject, ReadsTheProjectAndTheFailuresAskedFor) {
  auto s = GamesServiceSettings::fromJson(nlohmann::json::parse(R"({
      "achievements": [{"id": "A", "totalSteps": 0}, {"name": "no id"}, 5],
      "leaderboards": [{"id": "B", "name": "Bee"}, {}]})"), "test");
  ASSERT_EQ(s.achievements.size(), 1u);
  // A total of 0 is raised to 1. The entry without an id and the bare number are left out, which
  // leaves one achievement.
  EXPECT_EQ(s.achievements[0].totalSteps, 1);
  ASSERT_EQ(s.leaderboards.size(), 1u);
  EXPECT_EQ(s.leaderboards[0].name, "Bee");
  ::setenv("DASHLINE_GAMES_FAIL", "signIn,submit", 1);
  // The variable is read in this call, so it can be unset right after and does not reach other
  // tests.
  s.applyEnvironmentOverrides();
  ::unsetenv("DASHLINE_GAMES_FAIL");
  LocalGamesService games(s, {});
  std::optional<bool> ok;
  games.signIn([&](bool r) { ok = r; });
  games.update(1);
  // An empty optional does not equal false, so this checks both that the answer came and that it
  // was a failure.
  EXPECT_EQ(ok, false);
}

}  // namespace
}  // namespace dl
