/*
 * Connects kills, high scores and the trophies screen to the games service. A kill raises the
 * stored count, and the count decides which achievements gain a step. Scores go out through
 * AddScoreToLeaderboard::Submit, called by the loader or by the submitter hook set here. The two
 * tab controllers pass through signInFirst, ask the service, and hand its answers to
 * TrophiesScreen, which alone changes pages, rows and the status line. The kill count's
 * preferences key depends on the account, so the counter and the screen both get it from
 * killCountKey.
 */
#include "game/Objects/Achievements/Achievements.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/GamesService.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Presentation/Audio.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "engine/platform/Services.h"
#include "game/Localization/LocalizedLabel.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/RoundFlow/EndOfRound/ResultScreens.h"

namespace dl {

GamesService* gamesOf(const Component& c) {
  auto* m = c.engine().module<ServicesModule>();
  return m ? &m->games() : nullptr;
}

// For a signed-in player with id "abc" the key is "NumberOfEnemiesKilledabc". A signed-in player
// whose id is empty shares the signed-out key, which matches AchievementCounter treating an empty
// account_ as signed out.
std::string killCountKey(const GamesService* games) {
  const GamesPlayer p = games ? games->player() : GamesPlayer{};
  if (p.state == GamesPlayer::State::SignedIn && !p.id.empty()) return "NumberOfEnemiesKilled" + p.id;
  return "NumberOfEnemiesKilled";
}

namespace {
const char* flag(bool ok) { return ok ? "True" : "False"; }
}  // namespace

// ------------------------------------------------------------------ kill counter

void AchievementCounter::onCreate() {
  GamesService* games = gamesOf(*this);
  const GamesPlayer p = games ? games->player() : GamesPlayer{};
  if (p.state == GamesPlayer::State::SignedIn) {
    log::info("Games service player: {}", p.id);
    account_ = p.id;
  }
  if (numberOfEnemiesKilled) {
    // The key must be set before Load, or the count would be read from the key the variable had
    // before.
    numberOfEnemiesKilled->ID = killCountKey(games);
    numberOfEnemiesKilled->Load();
  }
  // A round opened without the start-up (a test, the autoplayer) still hands its best score on.
  if (games && !LeaderboardSubmission::hasSubmitter(engine()))
    LeaderboardSubmission::setLeaderboardSubmitter(engine(), [](CreatureInformation& world) {
      // The hook captures nothing of this counter, so it can be called after the counter is gone;
      // engine and world list are looked up at each submission.
      Engine& e = Engine::current();
      AddScoreToLeaderboard::Submit(e, world, e.system<AssetDatabase>().get<CreatureHolder>("WorldHolder"));
    });
}

// Gives 1 when `count` lands on a multiple of `divisor` and 0 otherwise. With divisor 100, count
// 100 gives 1 - 0 = 1 and count 101 gives 1 - 1 = 0. Count 500 gives one step for each of the
// divisors 100, 250 and 500. The guard avoids a division by zero and leaves out counts below 1.
int AchievementCounter::stepsFor(int count, int divisor) {
  if (divisor <= 0 || count <= 0) return 0;
  return count / divisor - (count - 1) / divisor;
}

void AchievementCounter::OnEnemyKilled(std::any obj) {
  // An enemy that destroyed itself has no killer: it is nobody's kill.
  const TwoObject* kill = payloadAs<TwoObject>(obj);
  // A payload of another type gives null here and is ignored too.
  if (!kill || !kill->attackee.get()) return;
  if (!numberOfEnemiesKilled) return;
  const int count = numberOfEnemiesKilled->LatestValue() + 1;
  // Written before the account check below, so kills made while signed out still raise the count.
  numberOfEnemiesKilled->SetValue(count);
  GamesService* games = gamesOf(*this);
  // Signed out, or signed in to another account since this count was taken: nothing is sent.
  if (!games || account_.empty() || games->player().id != account_) return;
  Handle<AchievementCounter> self(this);
  // Pointers to the identifiers avoid copying three strings for each kill; a copy is made only for
  // a step that is sent.
  for (auto [id, divisor] : {std::pair{&achievement100, divisor100}, std::pair{&achievement250, divisor250},
                             std::pair{&achievement500, divisor500}}) {
    const int steps = stepsFor(count, divisor);
    if (steps <= 0 || id->empty()) continue;
    // The answer comes later, so the callback owns its copy of the name and reaches the counter
    // through the weak handle. The sound plays once per accepted step, so one kill can set it off
    // more than once.
    games->incrementAchievement(*id, steps, [self, name = *id, steps](bool ok) {
      log::info("Achievement {} +{}: {}", name, steps, flag(ok));
      if (AchievementCounter* c = self.get(); c && ok)
        if (AudioEmitter* sound = c->getComponent<AudioEmitter>()) sound->PlayOnce();
    });
  }
}

// ------------------------------------------------------------------ leaderboard submission

bool AddScoreToLeaderboard::Load() {
  CreatureSelectorHandler* selector = CreatureSelectorHandler::instance();
  CreatureInformation* world = selector ? selector->GetSelectedCreature() : nullptr;
  if (!world) {
    log::warn("AddScoreToLeaderboard on {}: no selected world", entityName());
    // Returns true here as well, so a missing world does not show in the loader's result.
    return true;
  }
  Submit(engine(), *world, creatures);
  return true;
}

// Static, so the submitter hooks can call it without a component. Only the given world's own high
// score is sent: with high scores of 40 and 25, the log shows 65 while the first world's board
// gets 40.
void AddScoreToLeaderboard::Submit(Engine& engine, CreatureInformation& world, const CreatureHolder* creatures) {
  auto* services = engine.module<ServicesModule>();
  GamesService* games = services ? &services->games() : nullptr;
  if (!games || !games->signedIn()) return;  // a signed-out player sends nothing
  if (!world.highScore || world.leaderBoardName.empty()) {
    log::warn("Leaderboards: world {} has no high score or leaderboard", world.ID);
    return;
  }
  float total = 0;
  // Without a world list the total stays 0, which affects the log line alone; the score is still
  // submitted.
  if (creatures)
    for (CreatureInformation* c : creatures->creatures)
      if (c && c->highScore) total += static_cast<float>(c->highScore->LatestValue());
  log::info("{} {}", world.leaderBoardName, total);
  games->submitScore(world.leaderBoardName, world.highScore->LatestValue(), 0,
                     [board = world.leaderBoardName](bool ok) { log::info("Leaderboard {} score: {}", board, flag(ok)); });
}

Routine GamesServiceLoader::Load() {
  if (GamesService* games = gamesOf(*this)) {
    const GamesPlayer p = games->player();
    if (p.state == GamesPlayer::State::SignedIn) log::info("Games service: signed in as {}", p.id);
    else log::info("Games service: signed out");
    // The hook is kept by engine address: it holds no pointer, only the world list's asset name.
    const std::string all = creatures ? creatures->name() : "WorldHolder";
    // Sets the submitter unconditionally, while AchievementCounter sets one only if none is there.
    // The list is found by name at each call, so the hook does not depend on this loader staying
    // alive.
    LeaderboardSubmission::setLeaderboardSubmitter(engine(), [all](CreatureInformation& world) {
      Engine& e = Engine::current();
      AddScoreToLeaderboard::Submit(e, world, e.system<AssetDatabase>().get<CreatureHolder>(all));
    });
  } else {
    log::warn("No games service in this engine; achievements and leaderboards are not sent");
  }
  co_return;  // nothing to wait for: the start-up moves on at once
}

// ------------------------------------------------------------------ trophies screen

void AchievementRow::Fill(const AchievementProgress& a) {
  if (LocalizedLabel* n = nameText.get()) n->SetKey(a.name);
  if (LocalizedLabel* d = descriptionText.get()) d->SetKey(a.description);
  // At least one step in total keeps the fill's division valid, and the clamp keeps the fill
  // between 0 and 1. With killsPerStep 100, 3 of 10 steps show as "300 / 1000" and a fill of 0.3.
  const int total = std::max(1, a.totalSteps);
  const int steps = std::clamp(a.currentSteps, 0, total);
  if (Label* p = progressText.get())
    p->SetText(std::to_string(steps * killsPerStep) + " / " + std::to_string(total * killsPerStep));
  if (Image* f = fill.get()) {
    // fillAmount is meant for the Filled image type, so the type is set here whatever the scene
    // gave it.
    f->type = ImageType::Filled;
    f->fillAmount = static_cast<float>(steps) / static_cast<float>(total);
  }
  if (Entity* u = unlockedSign.get()) u->setActive(a.unlocked);
}

// Exactly one page is active afterwards, or none for Page::None. The sign-in page belongs to
// neither tab, so both tabs then take the plain colour.
void TrophiesScreen::Show(Page p) {
  page_ = p;
  if (Entity* e = achievementsPage.get()) e->setActive(p == Page::Achievements);
  if (Entity* e = leaderboardsPage.get()) e->setActive(p == Page::Leaderboards);
  if (Entity* e = signInPage.get()) e->setActive(p == Page::SignIn);
  if (Image* t = achievementsTab.get()) t->color = p == Page::Achievements ? activeTabColor : tabColor;
  if (Image* t = leaderboardsTab.get()) t->color = p == Page::Leaderboards ? activeTabColor : tabColor;
}

void TrophiesScreen::SetStatus(const std::string& key) {
  LocalizedLabel* s = statusText.get();
  if (!s) return;
  // An empty key hides the line without touching the label's key, since LocalizedLabel would
  // ignore an empty one and keep its old text.
  s->entity().setActive(!key.empty());
  if (!key.empty()) s->SetKey(key);
}

void TrophiesScreen::ShowAchievements(const std::vector<AchievementProgress>& list) {
  std::vector<AchievementRow*> rows;
  if (Entity* page = achievementsPage.get()) page->getComponentsInChildren(rows, true);
  for (AchievementRow* row : rows) {
    // Rows are matched by identifier, so the order of the service's list does not matter. A row
    // whose achievement is not in the list is hidden, and a list entry without a row is not shown.
    auto it = std::find_if(list.begin(), list.end(), [&](const AchievementProgress& a) { return a.id == row->achievementId; });
    row->entity().setActive(it != list.end());
    if (it != list.end()) row->Fill(*it);
  }
  // Read straight from the preferences with the current player's key, so the screen needs no
  // AchievementCounter in its scene.
  if (LocalizedLabel* k = killCountText.get())
    k->setArgs({std::to_string(prefs(engine()).getInt(killCountKey(gamesOf(*this)), 0))});
  SetStatus("");
  Show(Page::Achievements);
}

void TrophiesScreen::buildLeaderboardRows() {
  if (rowsBuilt_) return;
  // Raised before the checks below, so the rows are built in one attempt and later calls return at
  // once.
  rowsBuilt_ = true;
  Entity* parent = leaderboardRows.get();
  if (!parent || !creatures) return;
  int i = 0;
  for (CreatureInformation* c : creatures->creatures) {
    // Worlds without a leaderboard are passed over before `i` grows, so they leave no gap. With a
    // spacing of 120 the rows sit at 0, -120 and -240.
    if (!c || c->leaderBoardName.empty()) continue;
    Entity* row = instantiate(leaderboardRowPrefab, Vec3{}, 0, parent, entity().scene());
    if (!row) {
      log::warn("TrophiesScreen on {}: no leaderboard row template", entityName());
      return;
    }
    // The board's name is the row's lookup key: ShowLeaderboardRow finds the row by it, so
    // renaming a row would stop its scores from showing.
    row->setName(c->leaderBoardName);
    if (auto* rt = row->getComponent<RectTransform>()) rt->anchoredPosition = {0, -rowSpacing * static_cast<float>(i)};
    if (Entity* n = row->findChild("World"))
      if (auto* l = n->getComponent<LocalizedLabel>()) l->SetKey(c->creatureName);
    ++i;
  }
}

void TrophiesScreen::ShowLeaderboardRow(const std::string& board, int rank, int64_t score) {
  // Builds the rows on the first answer; after that the call costs only a flag check.
  buildLeaderboardRows();
  Entity* parent = leaderboardRows.get();
  Entity* row = parent ? parent->findChild(board) : nullptr;
  if (!row) return;
  // Rank 0 stands for a player without an entry: the row then shows "-" and the localized no-score
  // text instead of a score of 0.
  if (Entity* r = row->findChild("Rank"))
    if (auto* l = r->getComponent<Label>()) l->SetText(rank > 0 ? "#" + std::to_string(rank) : "-");
  if (Entity* s = row->findChild("Score"))
    if (auto* l = s->getComponent<Label>())
      l->SetText(rank > 0 ? std::to_string(score) : localization(engine()).text("TROPHIES_NO_SCORE"));
}

namespace {
// Signs a signed-out player in, then runs `then`; the screen shows the sign-in page meanwhile and on failure.
template <class C, class F> bool signInFirst(C& c, F then) {
  GamesService* games = gamesOf(c);
  TrophiesScreen* screen = c.screen.get();
  if (!games) {
    if (screen) screen->SetStatus("TROPHIES_UNAVAILABLE");
    return true;
  }
  if (games->signedIn()) return false;
  // A press during a running request is dropped, so a second sign-in is not started on top of the
  // first.
  if (games->busy()) return true;
  if (screen) {
    screen->Show(TrophiesScreen::Page::SignIn);
    screen->SetStatus("TROPHIES_SIGNING_IN");
  }
  Handle<C> self(&c);
  games->signIn([self, then](bool ok) {
    log::info("Sign in: {}", flag(ok));
    C* me = self.get();
    // `then` works on the component, so it is skipped when the component has gone before the
    // answer.
    if (!me) return;
    if (ok) then(*me);
    else if (TrophiesScreen* s = me->screen.get()) s->SetStatus("TROPHIES_SIGN_IN_FAILED");
  });
  return true;
}
}  // namespace

void AchievementController::LoadAchievements() {
  // load() runs once at most for a press: here when already signed in, or from the callback after
  // a successful sign-in.
  if (!signInFirst(*this, [](AchievementController& me) { me.load(); })) load();
}

void AchievementController::load() {
  GamesService* games = gamesOf(*this);
  if (!games) return;
  if (TrophiesScreen* s = screen.get()) s->SetStatus("TROPHIES_LOADING");
  Handle<AchievementController> self(this);
  games->loadAchievements([self](bool ok, std::vector<AchievementProgress> list) {
    log::info("Achievements: {}", flag(ok));
    AchievementController* me = self.get();
    // The screen is looked up again through the controller, as either may have gone while the
    // service was working.
    TrophiesScreen* s = me ? me->screen.get() : nullptr;
    if (!s) return;
    // The achievements page appears only with a list to show; on failure the current page stays
    // and just the status line changes.
    if (ok) s->ShowAchievements(list);
    else s->SetStatus("TROPHIES_FAILED");
  });
}

void LeaderboardController::LoadLeaderboard() {
  if (!signInFirst(*this, [](LeaderboardController& me) { me.load(); })) load();
}

void LeaderboardController::load() {
  GamesService* games = gamesOf(*this);
  TrophiesScreen* s = screen.get();
  if (!games || !s) return;
  // Unlike the achievements, this page opens before any answer, and its rows fill in one by one as
  // the boards reply.
  s->Show(TrophiesScreen::Page::Leaderboards);
  s->SetStatus("TROPHIES_LOADING");
  if (!s->creatures) return;
  const std::string me = games->player().id;
  Handle<TrophiesScreen> shown(s);
  // The callbacks outlive this function and share one tally, so both values live on the heap and
  // are freed with the last callback. Each call of load() has its own pair.
  auto failed = std::make_shared<bool>(false);
  auto left = std::make_shared<int>(0);
  for (CreatureInformation* c : s->creatures->creatures) {
    if (!c || c->leaderBoardName.empty()) continue;
    ++*left;
    games->loadScores(c->leaderBoardName, [shown, me, board = c->leaderBoardName, failed, left](bool ok, std::vector<LeaderboardScore> list) {
      log::info("Leaderboard {}: {}", board, flag(ok));
      TrophiesScreen* screen = shown.get();
      // Counted down for every answer, failed or not, so the status line changes once the last
      // board has replied. With three boards and one failure, `left` goes 3, 2, 1, 0 and the
      // remembered failure then shows.
      --*left;
      if (!ok) *failed = true;
      if (!screen) return;
      // The list can hold other players' scores, so the player's own entry is picked by the id
      // taken when the request began. Without one, rank 0 and score 0 are passed on, which the row
      // shows as no score.
      auto mine = std::find_if(list.begin(), list.end(), [&](const LeaderboardScore& e) { return e.playerId == me; });
      screen->ShowLeaderboardRow(board, mine != list.end() ? mine->rank : 0, mine != list.end() ? mine->score : 0);
      if (*left == 0) screen->SetStatus(*failed ? "TROPHIES_FAILED" : "");
    });
  }
  // Zero here when no world has a leaderboard: no callback will come, so the loading text must be
  // cleared now.
  if (*left == 0) s->SetStatus("");
}

// ------------------------------------------------------------------ sign-in button

void GooglePlaySignOut::onCreate() { Refresh(); }

void GooglePlaySignOut::Refresh() {
  GamesService* games = gamesOf(*this);
  // The text comes from the service's state at this moment, and a missing service reads as signed
  // out.
  if (LocalizedLabel* t = signInButtonText.get())
    t->SetKey(games && games->signedIn() ? "SETTINGS_SIGN_OUT" : "SETTINGS_SIGN_IN");
}

void GooglePlaySignOut::OnClick() {
  GamesService* games = gamesOf(*this);
  if (!games) {
    log::warn("Sign-in button on {}: no games service", entityName());
    return;
  }
  if (games->busy()) return;  // one change at a time
  Handle<GooglePlaySignOut> self(this);
  // Captures nothing of the button, so the player still gets the toast when the settings screen
  // has closed before the answer.
  auto toast = [](bool ok, const char* done, const char* failedKey) {
    ToastPopUpSpawner* t = ToastPopUpSpawner::instance();
    if (!t) return;
    // Only a change the service made is announced as made.
    if (ok) t->Instantiate(done, ToastPopUpSpawner::eToastType::GREEN);
    else t->ShowRed(failedKey);
  };
  if (games->signedIn()) {
    games->signOut([self, toast](bool ok) {
      log::info("Sign out: {}", flag(ok));
      toast(ok, "Signed out", "SETTINGS_SIGN_OUT_FAILED");
      // Refreshed after a failure too, so the text follows the state the service really ended in.
      if (GooglePlaySignOut* me = self.get()) me->Refresh();
    });
  } else {
    games->signIn([self, toast](bool ok) {
      log::info("Sign in: {}", flag(ok));
      toast(ok, "Signed in", "SETTINGS_SIGN_IN_FAILED");
      if (GooglePlaySignOut* me = self.get()) {
        me->Refresh();
        // The sound is kept for a successful sign-in; signing out shows just its toast.
        if (AudioEmitter* sound = me->getComponent<AudioEmitter>(); sound && ok) sound->PlayOnce();
      }
    });
  }
}

// ------------------------------------------------------------------ registration

DL_REGISTER_TYPE(AchievementCounter, Component) {
  t.field("numberOfEnemiesKilled", &AchievementCounter::numberOfEnemiesKilled);
  t.field("achievement100", &AchievementCounter::achievement100);
  t.field("achievement250", &AchievementCounter::achievement250);
  t.field("achievement500", &AchievementCounter::achievement500);
  // The declared range starts at 1, and stepsFor still returns 0 for a divisor of 0 or less set by
  // other means.
  t.field("divisor100", &AchievementCounter::divisor100).range(1, 1000000);
  t.field("divisor250", &AchievementCounter::divisor250).range(1, 1000000);
  t.field("divisor500", &AchievementCounter::divisor500).range(1, 1000000);
  t.method("OnEnemyKilled", &AchievementCounter::OnEnemyKilled);
  t.method("OnBossKilled", &AchievementCounter::OnBossKilled);
}

DL_REGISTER_TYPE(AddScoreToLeaderboard, Loader) { t.field("creatures", &AddScoreToLeaderboard::creatures); }
DL_REGISTER_TYPE(GamesServiceLoader, AsyncLoader) { t.field("creatures", &GamesServiceLoader::creatures); }

DL_REGISTER_TYPE(AchievementRow, Component) {
  t.field("achievementId", &AchievementRow::achievementId);
  // Should be the same number of kills as the divisor AchievementCounter uses for this
  // achievement, or the shown kills will not match the steps sent.
  t.field("killsPerStep", &AchievementRow::killsPerStep).range(1, 1000000);
  t.field("nameText", &AchievementRow::nameText);
  t.field("descriptionText", &AchievementRow::descriptionText);
  t.field("progressText", &AchievementRow::progressText);
  t.field("fill", &AchievementRow::fill);
  t.field("unlockedSign", &AchievementRow::unlockedSign);
}

DL_REGISTER_TYPE(TrophiesScreen, Component) {
  t.field("achievementsPage", &TrophiesScreen::achievementsPage);
  t.field("leaderboardsPage", &TrophiesScreen::leaderboardsPage);
  t.field("signInPage", &TrophiesScreen::signInPage);
  t.field("statusText", &TrophiesScreen::statusText);
  t.field("killCountText", &TrophiesScreen::killCountText);
  t.field("leaderboardRows", &TrophiesScreen::leaderboardRows);
  t.field("leaderboardRowPrefab", &TrophiesScreen::leaderboardRowPrefab);
  t.field("creatures", &TrophiesScreen::creatures);
  t.field("rowSpacing", &TrophiesScreen::rowSpacing);
  t.field("achievementsTab", &TrophiesScreen::achievementsTab);
  t.field("leaderboardsTab", &TrophiesScreen::leaderboardsTab);
  t.field("tabColor", &TrophiesScreen::tabColor);
  t.field("activeTabColor", &TrophiesScreen::activeTabColor);
}

DL_REGISTER_TYPE(AchievementController, Component) {
  t.field("screen", &AchievementController::screen);
  t.method("LoadAchievements", &AchievementController::LoadAchievements);
}

DL_REGISTER_TYPE(LeaderboardController, Component) {
  t.field("screen", &LeaderboardController::screen);
  t.method("LoadLeaderboard", &LeaderboardController::LoadLeaderboard);
}

DL_REGISTER_TYPE(GooglePlaySignOut, Component) {
  t.field("signInButtonText", &GooglePlaySignOut::signInButtonText);
  t.field("button", &GooglePlaySignOut::button);
  t.method("OnClick", &GooglePlaySignOut::OnClick);
  t.method("Refresh", &GooglePlaySignOut::Refresh);
}

}  // namespace dl
