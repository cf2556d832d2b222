#pragma once
// The games service from the game's side: the kill count that drives the three kill-count
// achievements, each world's best score on its leaderboard, the trophies screen (achievements and
// leaderboards) and the settings button that signs the player in or out.
//
// Answers of the service come on later frames; every component here keeps only a weak handle to
// itself in its callbacks, so an answer after a scene change finds nothing and does nothing.
#include <any>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class CreatureHolder;
class CreatureInformation;
class Engine;
class GamesService;
class Image;
class Label;
class LocalizedLabel;
class PlayerPrefIntVariable;
struct AchievementProgress;

// The engine's games service, or nullptr without a services module.
GamesService* gamesOf(const Component& c);
// The preferences key of the kill count: one per signed-in account, one for a signed-out player.
std::string killCountKey(const GamesService* games);

class AchievementCounter : public Component {
 public:
  PlayerPrefIntVariable* numberOfEnemiesKilled = nullptr;
  // The games-service identifiers of the three kill-count achievements and the kills per step of each.
  std::string achievement100;
  std::string achievement250;
  std::string achievement500;
  int divisor100 = 100;
  int divisor250 = 250;
  int divisor500 = 500;

  // A kill on the enemy-killed channel (a TwoObject): only a kill with a killer is the player's.
  void OnEnemyKilled(std::any obj);
  void OnBossKilled(int) {}
  // Steps an achievement gains from the kill that made the count `count`: the change of the quotient.
  static int stepsFor(int count, int divisor);

 protected:
  void onCreate() override;

 private:
  std::string account_;  // the signed-in account the counter's key belongs to; empty when signed out
};

// The selected world's best score to its leaderboard at the end of a round, when signed in.
class AddScoreToLeaderboard : public Loader {
 public:
  CreatureHolder* creatures = nullptr;
  bool Load() override;
  // Submits `world`'s stored high score to its leaderboard (all worlds' sum is logged).
  static void Submit(Engine& engine, CreatureInformation& world, const CreatureHolder* creatures);
};

// The games service's part of the start-up chain: logs who is signed in and hands the end screens'
// leaderboard step its submitter.
class GamesServiceLoader : public AsyncLoader {
 public:
  CreatureHolder* creatures = nullptr;
  Routine Load() override;
};

// One achievement's row on the trophies screen.
class AchievementRow : public Component {
 public:
  std::string achievementId;
  int killsPerStep = 1;  // shows progress in kills
  Handle<LocalizedLabel> nameText;
  Handle<LocalizedLabel> descriptionText;
  Handle<Label> progressText;
  Handle<Image> fill;
  Handle<Entity> unlockedSign;

  void Fill(const AchievementProgress& a);
};

// The trophies screen: the achievements page, the leaderboards page, or the sign-in page, and a status
// line while the service is asked.
class TrophiesScreen : public Component {
 public:
  Handle<Entity> achievementsPage;
  Handle<Entity> leaderboardsPage;
  Handle<Entity> signInPage;
  Handle<LocalizedLabel> statusText;
  Handle<LocalizedLabel> killCountText;  // formatted with the kill count
  Handle<Entity> leaderboardRows;  // the rows are made here, one per world with a leaderboard
  TemplateRef leaderboardRowPrefab;
  CreatureHolder* creatures = nullptr;
  float rowSpacing = 120;
  Handle<Image> achievementsTab;  // the tab of the page shown is lit
  Handle<Image> leaderboardsTab;
  Color tabColor{0.08f, 0.10f, 0.23f, 1};
  Color activeTabColor{0.16f, 0.2f, 0.45f, 1};

  enum class Page { None, Achievements, Leaderboards, SignIn };
  void Show(Page page);
  void SetStatus(const std::string& key);  // "" hides it
  void ShowAchievements(const std::vector<AchievementProgress>& list);
  // A world's row: its rank and best score, or none yet.
  void ShowLeaderboardRow(const std::string& board, int rank, int64_t score);
  Page page() const { return page_; }

 private:
  void buildLeaderboardRows();
  Page page_ = Page::None;
  bool rowsBuilt_ = false;
};

// The achievements tab: signs a signed-out player in first.
class AchievementController : public Component {
 public:
  Handle<TrophiesScreen> screen;
  void LoadAchievements();

 private:
  void load();
};

// The leaderboards tab: signs a signed-out player in first.
class LeaderboardController : public Component {
 public:
  Handle<TrophiesScreen> screen;
  void LoadLeaderboard();

 private:
  void load();
};

// The settings button that signs in or out. Its text follows the answer; "Signed in" and "Signed out"
// show only when the service says the change was made.
class GooglePlaySignOut : public Component {
 public:
  Handle<LocalizedLabel> signInButtonText;
  Handle<Entity> button;

  void OnClick();
  void Refresh();

 protected:
  void onCreate() override;
  void onEnable() override { Refresh(); }
};

}  // namespace dl
