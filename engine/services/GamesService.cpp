/*
 * Plays the part of an online games service with a local SQLite store: one device account,
 * achievement steps and leaderboard scores. A request decides at once whether it is to fail and,
 * where it needs one, which player sent it, then posts a closure that does the database work and
 * calls back. Those closures run in update(), which moves the service's own clock, so nothing is
 * answered unless update() is called. Settings come from JSON, and the environment can add request
 * kinds that must fail.
 */
#include "engine/services/GamesService.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/ServiceStore.h"

namespace dl {

// ------------------------------------------------------------------ project settings

GamesServiceSettings GamesServiceSettings::fromJson(const nlohmann::json& j, const std::string& src) {
  GamesServiceSettings s;
  if (!j.is_object()) {
    if (!j.is_null()) log::warn("{}: \"gamesService\" is not an object; the games service has no achievements", src);
    return s;
  }
  if (auto a = j.find("achievements"); a != j.end() && a->is_array()) {
    for (const auto& e : *a) {
      if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || e["id"].get<std::string>().empty()) {
        log::warn("{}: an achievement without an \"id\" is left out", src);
        continue;
      }
      AchievementDefinition d;
      d.id = e["id"].get<std::string>();
      d.name = e.value("name", d.id);
      d.description = e.value("description", std::string());
      const auto total = e.find("totalSteps");
      // A missing or non-integer value such as 2.5 quietly becomes 1; an integer below 1 is
      // reported first.
      d.totalSteps = total != e.end() && total->is_number_integer() ? total->get<int>() : 1;
      if (d.totalSteps < 1) {
        log::warn("{}: achievement {} needs 1 step or more; it takes 1", src, d.id);
        d.totalSteps = 1;
      }
      s.achievements.push_back(std::move(d));
    }
  }
  if (auto l = j.find("leaderboards"); l != j.end() && l->is_array()) {
    for (const auto& e : *l) {
      if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || e["id"].get<std::string>().empty()) {
        log::warn("{}: a leaderboard without an \"id\" is left out", src);
        continue;
      }
      s.leaderboards.push_back({e["id"].get<std::string>(), e.value("name", e["id"].get<std::string>())});
    }
  }
  if (auto n = j.find("accountName"); n != j.end() && n->is_string()) s.accountName = n->get<std::string>();
  if (auto d = j.find("answerDelaySeconds"); d != j.end() && d->is_number()) s.answerDelaySeconds = std::clamp(d->get<double>(), 0.0, 10.0);
  return s;
}

// Adds to the list from a comma-separated variable: "signIn,,submit" gives two names, the empty
// one being skipped. The names are checked later, in the service's constructor.
void GamesServiceSettings::applyEnvironmentOverrides() {
  const char* v = std::getenv("DASHLINE_GAMES_FAIL");
  if (!v) return;
  std::stringstream list(v);
  for (std::string op; std::getline(list, op, ',');)
    if (!op.empty()) failing.push_back(op);
}

// ------------------------------------------------------------------ the local service

namespace {
// Owns one prepared statement and finalizes it on scope exit. If preparing fails or there is no
// database, s stays null, binds do nothing and row() and run() return false, so callers need no
// check of their own. Binds return the object so that a whole write can be one expression.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
      log::error("Games service: {} ({})", sqlite3_errmsg(db), sql);
      s = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(s); }
  Statement& text(int i, const std::string& v) {
    if (s) sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& integer(int i, int64_t v) {
    if (s) sqlite3_bind_int64(s, i, v);
    return *this;
  }
  bool row() { return s && sqlite3_step(s) == SQLITE_ROW; }
  // Success means the statement ran, not that it changed something: an UPDATE that matches no row
  // returns true.
  bool run() {
    if (!s) return false;
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
      log::error("Games service: a write failed ({})", sqlite3_errmsg(sqlite3_db_handle(s)));
      return false;
    }
    return true;
  }
  // Valid only after row() has returned true; an SQL NULL reads as an empty text.
  std::string col(int i) const {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  int64_t num(int i) const { return sqlite3_column_int64(s, i); }
};

// The CHECK on slot allows a single account per store. The primary keys on (player, id) and
// (board, player) are what the replacing insert and the ON CONFLICT clause below rely on to keep
// one row per pair.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS account (slot INTEGER PRIMARY KEY CHECK (slot = 1), id TEXT NOT NULL, name TEXT NOT NULL,"
    " signed_in INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements (player TEXT NOT NULL, id TEXT NOT NULL, steps INTEGER NOT NULL,"
    " unlocked INTEGER NOT NULL, PRIMARY KEY (player, id));"
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, context INTEGER NOT NULL, PRIMARY KEY (board, player));";

const char* opName(LocalGamesService::Op op) {
  switch (op) {
    case LocalGamesService::Op::SignIn: return "signIn";
    case LocalGamesService::Op::SignOut: return "signOut";
    case LocalGamesService::Op::Increment: return "increment";
    case LocalGamesService::Op::LoadAchievements: return "loadAchievements";
    case LocalGamesService::Op::Submit: return "submit";
    case LocalGamesService::Op::LoadScores: return "loadScores";
  }
  return "?";
}
}  // namespace

std::optional<LocalGamesService::Op> LocalGamesService::opNamed(const std::string& name) {
  for (Op op : {Op::SignIn, Op::SignOut, Op::Increment, Op::LoadAchievements, Op::Submit, Op::LoadScores})
    if (name == opName(op)) return op;
  return std::nullopt;
}

LocalGamesService::LocalGamesService(GamesServiceSettings settings, std::filesystem::path dataDir)
    : settings_(std::move(settings)), dataDir_(std::move(dataDir)) {
  answerDelay = settings_.answerDelaySeconds;
  for (const std::string& name : settings_.failing) {
    if (auto op = opNamed(name)) setFailing(*op, true);
    else log::warn("Games service: no request kind \"{}\" to fail", name);
  }
  open();
}

LocalGamesService::~LocalGamesService() {
  if (db_) sqlite3_close(db_);
}

bool LocalGamesService::exec(const char* sql) const {
  char* err = nullptr;
  if (db_ && sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  log::error("Games service: {}", err ? err : "no database");
  sqlite3_free(err);
  return false;
}

void LocalGamesService::open() {
  // With a null db_, player() reports nobody signed in and every request is answered with a
  // failure.
  db_ = openServiceStore(dataDir_, "games.db", kSchema, "games service's store");
}

// Stamps the answer with the time it falls due on the service's own clock; a negative delay counts
// as 0.
void LocalGamesService::post(std::function<void()> fn) {
  answers_.push_back({now_ + std::max(0.0, answerDelay), generation_, std::move(fn)});
}

void LocalGamesService::update(double realSeconds) {
  now_ += std::max(0.0, realSeconds);
  const unsigned gen = generation_++;
  // Due answers are split off before any of them runs, so a request made inside an answer joins
  // answers_ and waits for a later update(), even with no delay. Both lists keep the posting
  // order. due is local, so the loop can still test alive after an answer has destroyed the
  // service.
  std::vector<Answer> due, keep;
  for (Answer& a : answers_) (a.at <= now_ && a.posted <= gen ? due : keep).push_back(std::move(a));
  answers_ = std::move(keep);
  std::weak_ptr<int> alive = life_;
  for (Answer& a : due) {
    if (alive.expired()) return;  // an answer may end the service's life (a test tearing down)
    a.fn();
  }
}

// Called once per request, when it is made, so a failure set later does not touch requests already
// posted. Failing ones are counted too. A standing failure is tested first and does not use up the
// failNext_ count.
bool LocalGamesService::fails(Op op) {
  ++requests_[op];
  if (failing_[op]) return true;
  int& n = failNext_[op];
  if (n > 0) {
    --n;
    return true;
  }
  return false;
}

void LocalGamesService::setFailing(Op op, bool f) { failing_[op] = f; }

int LocalGamesService::requests(Op op) const {
  auto it = requests_.find(op);
  return it == requests_.end() ? 0 : it->second;
}

int LocalGamesService::stepsReceived(const std::string& id) const {
  auto it = stepsReceived_.find(id);
  return it == stepsReceived_.end() ? 0 : it->second;
}

const AchievementDefinition* LocalGamesService::achievement(const std::string& id) const {
  for (const AchievementDefinition& d : settings_.achievements)
    if (d.id == id) return &d;
  return nullptr;
}

bool LocalGamesService::knownLeaderboard(const std::string& id) const {
  return std::any_of(settings_.leaderboards.begin(), settings_.leaderboards.end(),
                     [&](const LeaderboardDefinition& d) { return d.id == id; });
}

// Read from the store each time. Signed out or without an account, the default player comes back,
// and the requests below treat its empty id as a refusal.
GamesPlayer LocalGamesService::player() const {
  GamesPlayer p;
  Statement q(db_, "SELECT id, name, signed_in FROM account WHERE slot = 1");
  if (q.row() && q.num(2) != 0) {
    p.state = GamesPlayer::State::SignedIn;
    p.id = q.col(0);
    p.name = q.col(1);
  }
  return p;
}

// The row is made once and kept, so the same store gives the same id after signing out and in
// again. It starts with signed_in 0; signIn() then sets it.
std::string LocalGamesService::accountId() {
  Statement q(db_, "SELECT id FROM account WHERE slot = 1");
  if (q.row()) return q.col(0);
  // The device's account, made at its first sign-in: an opaque identifier, as a service issues.
  std::random_device rd;
  std::uniform_int_distribution<int> hex(0, 15);
  std::string id = "g";
  for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[hex(rd)];
  Statement w(db_, "INSERT INTO account (slot, id, name, signed_in) VALUES (1, ?1, ?2, 0)");
  w.text(1, id).text(2, settings_.accountName).run();
  return id;
}

void LocalGamesService::signIn(Done done) {
  const bool fail = fails(Op::SignIn);
  ++accountRequests_;
  // The store changes when the answer runs, so player() shows the old state until then.
  // accountRequests_ counts the sign-ins and sign-outs still unanswered.
  post([this, fail, done = std::move(done)] {
    --accountRequests_;
    bool ok = !fail;
    if (ok) {
      accountId();
      ok = Statement(db_, "UPDATE account SET signed_in = 1 WHERE slot = 1").run();
    }
    if (done) done(ok);
  });
}

void LocalGamesService::signOut(Done done) {
  const bool fail = fails(Op::SignOut);
  ++accountRequests_;
  post([this, fail, done = std::move(done)] {
    --accountRequests_;
    const bool ok = !fail && Statement(db_, "UPDATE account SET signed_in = 0 WHERE slot = 1").run();
    if (done) done(ok);
  });
}

void LocalGamesService::incrementAchievement(const std::string& id, int steps, Done done) {
  const bool fail = fails(Op::Increment);
  // Read now because a sign-out may be answered before this request is; the steps still go to the
  // sender.
  const std::string who = player().id;  // the account that sent it
  post([this, fail, id, steps, who, done = std::move(done)] {
    const AchievementDefinition* d = achievement(id);
    bool ok = !fail && !who.empty() && d && steps >= 0;
    if (ok) {
      stepsReceived_[id] += steps;
      int current = 0;
      Statement q(db_, "SELECT steps FROM achievements WHERE player = ?1 AND id = ?2");
      q.text(1, who).text(2, id);
      if (q.row()) current = static_cast<int>(q.num(0));
      // With 10 steps in total and 8 stored, 5 more make 13, capped to 10, and the achievement
      // unlocks. The sum is made in 64 bits because two large int values could overflow.
      const int next = static_cast<int>(std::min<int64_t>(int64_t(current) + steps, d->totalSteps));
      ok = Statement(db_, "INSERT OR REPLACE INTO achievements (player, id, steps, unlocked) VALUES (?1, ?2, ?3, ?4)")
               .text(1, who).text(2, id).integer(3, next).integer(4, next >= d->totalSteps ? 1 : 0).run();
    }
    if (done) done(ok);
  });
}

void LocalGamesService::loadAchievements(std::function<void(bool, std::vector<AchievementProgress>)> done) {
  const bool fail = fails(Op::LoadAchievements);
  const std::string who = player().id;
  post([this, fail, who, done = std::move(done)] {
    std::vector<AchievementProgress> list;
    const bool ok = !fail && !who.empty();
    if (ok) {
      // Walks the definitions, not the rows: an achievement without a row is listed with 0 steps,
      // in the order of the settings.
      for (const AchievementDefinition& d : settings_.achievements) {
        AchievementProgress a{d.id, d.name, d.description, d.totalSteps, 0, false};
        Statement q(db_, "SELECT steps, unlocked FROM achievements WHERE player = ?1 AND id = ?2");
        q.text(1, who).text(2, d.id);
        if (q.row()) {
          a.currentSteps = static_cast<int>(q.num(0));
          a.unlocked = q.num(1) != 0;
        }
        list.push_back(std::move(a));
      }
    }
    if (done) done(ok, std::move(list));
  });
}

void LocalGamesService::submitScore(const std::string& board, int64_t score, int64_t context, Done done) {
  const bool fail = fails(Op::Submit);
  const GamesPlayer p = player();
  post([this, fail, board, score, context, p, done = std::move(done)] {
    // With 120 stored, 90 or another 120 leaves the row as it is, context included, and still
    // answers true; 150 replaces score, context and name.
    bool ok = !fail && !p.id.empty() && knownLeaderboard(board);
    if (ok) {
      // The best score stays: a lower one is accepted and changes nothing.
      ok = Statement(db_,
                     "INSERT INTO scores (board, player, name, score, context) VALUES (?1, ?2, ?3, ?4, ?5) "
                     "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, context = excluded.context, "
                     "name = excluded.name WHERE excluded.score > scores.score")
               .text(1, board).text(2, p.id).text(3, p.name).integer(4, score).integer(5, context).run();
    }
    if (done) done(ok);
  });
}

void LocalGamesService::loadScores(const std::string& board, std::function<void(bool, std::vector<LeaderboardScore>)> done) {
  const bool fail = fails(Op::LoadScores);
  const std::string who = player().id;
  post([this, fail, board, who, done = std::move(done)] {
    std::vector<LeaderboardScore> list;
    const bool ok = !fail && !who.empty() && knownLeaderboard(board);
    if (ok) {
      // Ties are ordered by player id, so the list is stable. Each row still gets its own rank,
      // the list size before it is added plus 1, which runs from 1 to 50 at most.
      Statement q(db_, "SELECT player, name, score, context FROM scores WHERE board = ?1 ORDER BY score DESC, player LIMIT 50");
      q.text(1, board);
      while (q.row()) list.push_back({q.col(0), q.col(1), q.num(2), q.num(3), static_cast<int>(list.size()) + 1});
    }
    if (done) done(ok, std::move(list));
  });
}

}  // namespace dl
