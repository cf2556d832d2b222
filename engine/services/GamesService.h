#pragma once
// The games service: the player's account (sign-in state), incremental achievements and leaderboards.
// Every request is answered through its completion callback on the main thread, on a later frame,
// with a success flag; requests of a signed-out player fail, as they do on the real service.
//
// `LocalGamesService` is the desktop's own games service: the account, the achievements' progress and
// the best score of each leaderboard live in SQLite in the data folder (games.db), so they outlive the
// run as a server's would. Failures can be injected (a test, or DASHLINE_GAMES_FAIL for a player's run).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/GamesServiceSettings.h"

struct sqlite3;

namespace dl {

struct GamesPlayer {
  enum class State { SignedIn = 0, SignedOut = 1 };
  State state = State::SignedOut;
  std::string id;  // the account's identifier; empty while signed out
  std::string name;
};

struct AchievementProgress {
  std::string id;
  std::string name;
  std::string description;
  int totalSteps = 1;
  int currentSteps = 0;
  bool unlocked = false;
};

struct LeaderboardScore {
  std::string playerId;
  std::string playerName;
  int64_t score = 0;
  int64_t context = 0;
  int rank = 0;  // 1 for the best
};

class GamesService {
 public:
  using Done = std::function<void(bool success)>;
  virtual ~GamesService() = default;

  virtual GamesPlayer player() const = 0;
  bool signedIn() const { return player().state == GamesPlayer::State::SignedIn; }
  // A sign-in or sign-out is under way (its answer has not come yet).
  virtual bool busy() const = 0;

  virtual void signIn(Done done) = 0;
  virtual void signOut(Done done) = 0;
  // Adds `steps` (0 or more) to an incremental achievement; it unlocks at its total.
  virtual void incrementAchievement(const std::string& id, int steps, Done done) = 0;
  virtual void loadAchievements(std::function<void(bool success, std::vector<AchievementProgress>)> done) = 0;
  // Keeps the player's best score on the leaderboard.
  virtual void submitScore(const std::string& leaderboard, int64_t score, int64_t context, Done done) = 0;
  // The leaderboard's scores, best first.
  virtual void loadScores(const std::string& leaderboard,
                          std::function<void(bool success, std::vector<LeaderboardScore>)> done) = 0;
  // Frame work: answers that are due are delivered.
  virtual void update(double realSeconds) = 0;
};

class LocalGamesService final : public GamesService {
 public:
  enum class Op { SignIn, SignOut, Increment, LoadAchievements, Submit, LoadScores };
  static std::optional<Op> opNamed(const std::string& name);

  // `dataDir` empty: kept in memory only.
  LocalGamesService(GamesServiceSettings settings, std::filesystem::path dataDir);
  ~LocalGamesService() override;
  LocalGamesService(const LocalGamesService&) = delete;
  LocalGamesService& operator=(const LocalGamesService&) = delete;

  GamesPlayer player() const override;
  bool busy() const override { return accountRequests_ > 0; }
  void signIn(Done done) override;
  void signOut(Done done) override;
  void incrementAchievement(const std::string& id, int steps, Done done) override;
  void loadAchievements(std::function<void(bool, std::vector<AchievementProgress>)> done) override;
  void submitScore(const std::string& leaderboard, int64_t score, int64_t context, Done done) override;
  void loadScores(const std::string& leaderboard, std::function<void(bool, std::vector<LeaderboardScore>)> done) override;
  void update(double realSeconds) override;

  // --- the service's side, for tests and the debug panel
  void failNext(Op op, int times = 1) { failNext_[op] += times; }
  // Every request of this kind fails until told otherwise (the service unreachable for it).
  void setFailing(Op op, bool failing);
  double answerDelay = 0.3;  // real seconds before each answer
  size_t pendingAnswers() const { return answers_.size(); }
  // Requests that reached the service, by kind (failed ones too), for tests.
  int requests(Op op) const;
  // Steps received for an achievement by the signed-in account, whatever its total.
  int stepsReceived(const std::string& achievementId) const;

 private:
  struct Answer {
    double at;
    unsigned posted;
    std::function<void()> fn;
  };
  void post(std::function<void()> fn);
  bool fails(Op op);
  void open();
  bool exec(const char* sql) const;
  const AchievementDefinition* achievement(const std::string& id) const;
  bool knownLeaderboard(const std::string& id) const;
  std::string accountId();

  GamesServiceSettings settings_;
  std::filesystem::path dataDir_;
  sqlite3* db_ = nullptr;
  std::vector<Answer> answers_;
  double now_ = 0;
  unsigned generation_ = 0;
  int accountRequests_ = 0;
  std::map<Op, int> failNext_;
  std::map<Op, bool> failing_;
  std::map<Op, int> requests_;
  std::map<std::string, int> stepsReceived_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace dl
