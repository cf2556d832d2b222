// The daily calendar on the real main menu under a set wall clock: day 1 claimed into the reward queue,
// the next day refused before 24 hours and claimable after, the streak lost after 48 hours, a clock
// set back that neither grants nor locks, the week's end, and the state kept in the saved-game file
// for the next start of the game.
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Missions/Rewards/DailyRewards.h"
#include "game/Objects/Missions/Rewards/LevelRewardController.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// As whole seconds this still fits the 32-bit int that lastClaim() returns, and the tests add at
// most a few weeks to it.
constexpr int64_t kStart = 1767225600;  // 2026-01-01 00:00:00 UTC

// Fixture for the calendar tests. A test moves the clock with at(), loads the menu with openMenu()
// so the calendar reads the saved streak, lets waitForCheck() run for the periodic look at the
// clock, then acts through pressDay() or directly through ClaimDailyReward(). Results are read
// back from the saved variables and the reward queue, which outlive a reload of the menu.
class DailyCalendar : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    // The manual clock has to be in place before a menu is loaded, since loading alone can already
    // restart the streak or move the last claim time.
    engine.system<WallClock>().use(&clock);
    auto* week = get<WeekDailyRewards>("WeekRewards");
    DailyRewardForWeek w;
    // Each day pays an amount that names it: day 1 gives 10 BITS and 1 EXP, day 7 gives 70 and 7.
    // The later checks for 10 and "+70 Bits" rest on this.
    for (int d = 1; d <= 7; ++d) w.dailyRewards.push_back({{{eReward::BITS, d * 10}, {eReward::EXP, d}}});
    week->FillFromConfig(w);
  }
  void TearDown() override {
    // The clock is a member of this class and is destroyed before the base fixture's members, so
    // the engine must let go of its pointer first.
    engine.system<WallClock>().use(nullptr);
    RoundScene::TearDown();
  }

  // Opens the main menu (a start of the game or a return from a round) and lets the calendar load.
  void openMenu() {
    // An ASSERT in a helper leaves only the helper. The calling test runs on after the failure is
    // recorded.
    ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
    frames(3);
    ASSERT_NE(calendar(), nullptr);
  }
  // Lets the calendar's periodic look at the clock happen.
  void waitForCheck() { frames(310); }
  // The path starts below Canvas, while click() takes one that includes it. The result is null
  // when the menu is not loaded or it has no Canvas root, and calendar() and dayItem() pass that
  // null on.
  Entity* menu(const std::string& path) {
    Scene* s = engine.scene("MainMenu");
    if (!s) return nullptr;
    for (Entity* root : s->roots())
      if (root->name() == "Canvas") return root->findChild(path);
    return nullptr;
  }
  DailyRewardSystemController* calendar() {
    Entity* e = menu("DailyRewards");
    return e ? e->getComponent<DailyRewardSystemController>() : nullptr;
  }
  DailyRewardItemController* dayItem(int day) {
    Entity* e = menu("DailyRewards/Panel/Day" + std::to_string(day));
    return e ? e->getComponent<DailyRewardItemController>() : nullptr;
  }
  // Needs a loaded menu and a day from 1 to 7, because the item is used without a null check.
  eClaimedStatus status(int day) { return dayItem(day)->Status(); }
  // The countdown as the player sees it with the calendar open.
  std::string countdown() {
    // Opens the calendar to read the text and closes it again, so the next helper finds the menu
    // button uncovered.
    click("Canvas/DailyButton");
    std::string shown = menu("DailyRewards/Panel/Countdown/Time")->getComponent<Label>()->text;
    click("Canvas/DailyRewards/Panel/Back");
    return shown;
  }
  // The player opens the calendar and presses a day, as on the screen.
  void pressDay(int day) {
    // Goes through the real buttons, so pressing a claimed or closed day also tests that the
    // button itself gives nothing.
    click("Canvas/DailyButton");
    click(("Canvas/DailyRewards/Panel/Day" + std::to_string(day)).c_str());
    click("Canvas/DailyRewards/Panel/Back");
  }
  int daysClaimed() { return get<PlayerPrefIntVariable>("DailyDaysClaimed")->LatestValue(); }
  int lastClaim() { return get<PlayerPrefIntVariable>("DailyLastClaimEpoch")->LatestValue(); }
  LevelRewardController* queue() { return get<LevelRewardController>("RewardQueue"); }
  // Only moves the clock. The calendar learns of it at the next menu load, at its periodic check
  // or when a claim is made.
  void at(int64_t unix) { clock.set(fromUnixSeconds(unix)); }
  // Claims day `day` at `unix` (opening the menu there), checking that exactly one bundle is queued.
  void claimAt(int64_t unix, int day) {
    // The order matters: the clock is set before the load, so the streak is judged at the new
    // time, and the check must have run before a day after the first turns from AvailableSoon to
    // NotClaimed.
    at(unix);
    openMenu();
    waitForCheck();
    ASSERT_EQ(status(day), eClaimedStatus::NotClaimed) << "day " << day;
    // Compared as a difference, because bundles from earlier claims stay in the queue.
    const size_t before = queue()->Count();
    pressDay(day);
    ASSERT_EQ(daysClaimed(), day);
    ASSERT_EQ(queue()->Count(), before + 1);
  }

  // Local time here is 19:00 on the day before, so a claim time taken from local time would miss
  // kStart by 18000 seconds.
  ManualClock clock{fromUnixSeconds(kStart), hours(-5)};  // a local time far from universal time
};

TEST_F(DailyCalendar, DayOneIsClaimedIntoTheQueueAndTheNextDayFollowsTheTwentyFourHourRule) {
  openMenu();
  EXPECT_EQ(status(1), eClaimedStatus::NotClaimed) << "a first start can claim day 1";
  EXPECT_EQ(status(2), eClaimedStatus::NotAvailable);
  EXPECT_TRUE(menu("DailyRewards/Panel/Waiting")->activeSelf());

  pressDay(1);
  EXPECT_EQ(daysClaimed(), 1);
  EXPECT_EQ(lastClaim(), kStart);
  ASSERT_EQ(queue()->Count(), 1u);
  // Looking at the next reward leaves it in the queue: the count is still 1 after the second press
  // below.
  const RewardBundle* b = queue()->GetNextReward();
  ASSERT_EQ(b->rewards.size(), 2u);
  EXPECT_EQ(b->rewards[0].rewardType, eReward::BITS);
  EXPECT_EQ(b->rewards[0].amount, 10);
  EXPECT_EQ(status(1), eClaimedStatus::Claimed);
  EXPECT_EQ(status(2), eClaimedStatus::AvailableSoon);
  // No time has passed since the claim, so the full day is shown as 24 hours and does not roll
  // over to 00:00:00.
  EXPECT_EQ(countdown(), "24:00:00");
  pressDay(1);
  EXPECT_EQ(queue()->Count(), 1u) << "a claimed day gives nothing more";

  // 23 hours later the next day is refused, even asked for directly.
  at(kStart + 23 * 3600);
  openMenu();
  waitForCheck();
  EXPECT_EQ(status(2), eClaimedStatus::AvailableSoon);
  EXPECT_EQ(countdown(), "01:00:00");
  // Calls the controller without the day button, so the refusal must come from the claim's own
  // time check. 23 of 24 hours have passed, which leaves the one hour shown above.
  EXPECT_FALSE(calendar()->ClaimDailyReward({{eReward::BITS, 999}}));
  pressDay(2);
  EXPECT_EQ(daysClaimed(), 1);
  EXPECT_EQ(queue()->Count(), 1u);

  // 25 hours after the claim it is claimable (once the calendar has looked at the clock).
  at(kStart + 25 * 3600);
  openMenu();
  waitForCheck();
  EXPECT_EQ(status(2), eClaimedStatus::NotClaimed);
  pressDay(2);
  EXPECT_EQ(daysClaimed(), 2);
  EXPECT_EQ(queue()->Count(), 2u);
}

TEST_F(DailyCalendar, TheClaimedRewardIsShownCollectedAndTheMenuAnswersAgain) {
  openMenu();
  // Read before the claim, so that the check on the 10 BITS of day 1 does not depend on the
  // starting balance.
  const int bits = get<PlayerPrefIntVariable>("BitsBalance")->LatestValue();
  pressDay(1);
  frames(2);
  click("Canvas/RewardShower/RewardPopUp/Panel/Reveal");
  click("Canvas/RewardShower/RewardPopUp/Panel/Collect");
  // Gives the pop-up time to pay out and remove itself before the balance, the queue and the menu
  // are looked at.
  seconds(1);
  EXPECT_EQ(get<PlayerPrefIntVariable>("BitsBalance")->LatestValue(), bits + 10);
  EXPECT_EQ(queue()->Count(), 0u);
  EXPECT_EQ(menu("RewardShower/RewardPopUp"), nullptr) << "the pop-up's backdrop goes with it";
  click("Canvas/DailyButton");
  EXPECT_TRUE(menu("DailyRewards/Panel")->activeSelf()) << "nothing is left over the menu taking the touch";
}

TEST_F(DailyCalendar, TheMenuButtonSaysClaimExactlyWhileADayWaits) {
  openMenu();
  waitForCheck();
  // This pointer holds only while the same menu stays loaded. claimAt() below loads the menu
  // afresh, so the last check looks the label up again.
  Label* title = menu("DailyButton/Title")->getComponent<Label>();
  EXPECT_EQ(title->text, "CLAIM!") << "day 1 of a new streak waits, also after the calendar looked at the clock";
  pressDay(1);
  EXPECT_EQ(title->text, "DAILY");
  int64_t t = kStart;
  // The time is advanced before each call: day 2 is claimed 25 hours after kStart and day 7 at 150
  // hours. Every gap lies between the 24 hours that open a day and the 48 that lose the streak.
  for (int d = 2; d <= 7; ++d) claimAt(t += 25 * 3600, d);
  // 25 hours would open a next day in mid-week, so only the full week can keep the button from
  // saying CLAIM!.
  at(t + 25 * 3600);
  openMenu();
  waitForCheck();
  EXPECT_EQ(menu("DailyButton/Title")->getComponent<Label>()->text, "DAILY") << "the week is claimed: nothing waits";
}

TEST_F(DailyCalendar, MoreThanTwoDaysAwayStartsTheStreakAgainAtDayOne) {
  claimAt(kStart, 1);
  claimAt(kStart + 25 * 3600, 2);
  const int64_t second = kStart + 25 * 3600;
  // One hour past the 48-hour limit. There is no waitForCheck() here: loading the menu must
  // restart the streak by itself.
  at(second + 49 * 3600);
  openMenu();
  EXPECT_EQ(daysClaimed(), 0);
  EXPECT_EQ(lastClaim(), second + 49 * 3600) << "the reset is the new last time";
  EXPECT_EQ(status(1), eClaimedStatus::NotClaimed);
  EXPECT_EQ(status(2), eClaimedStatus::NotAvailable);
  pressDay(1);
  EXPECT_EQ(daysClaimed(), 1);
  // Two bundles from the lost streak and the new one: a restart takes back nothing already earned.
  ASSERT_EQ(queue()->Count(), 3u);
}

TEST_F(DailyCalendar, AtThirtyHoursTheNextDayWaitsForTheFirstLookAtTheClock) {
  claimAt(kStart, 1);
  at(kStart + 30 * 3600);
  // Thirty hours is past the wait but inside the streak, so loading neither resets it nor opens
  // day 2. The periodic check does the opening.
  openMenu();
  EXPECT_EQ(status(2), eClaimedStatus::AvailableSoon);
  waitForCheck();
  EXPECT_EQ(status(2), eClaimedStatus::NotClaimed);
}

TEST_F(DailyCalendar, AClockSetBackNeitherGrantsNorLocksTheCalendar) {
  claimAt(kStart, 1);
  // Thirty days back: nothing to claim, and the last claim now counts from the set-back clock.
  at(kStart - 30 * 24 * 3600);
  openMenu();
  waitForCheck();
  EXPECT_EQ(status(2), eClaimedStatus::AvailableSoon);
  EXPECT_FALSE(calendar()->ClaimDailyReward({{eReward::BITS, 20}}));
  EXPECT_EQ(daysClaimed(), 1) << "the streak is kept";
  EXPECT_EQ(queue()->Count(), 1u);
  // Loading moves the last claim to the set-back time. Left at kStart, the countdown would start
  // at 30 * 24 + 24 = 744 hours and day 2 would stay shut that long.
  EXPECT_EQ(lastClaim(), kStart - 30 * 24 * 3600);
  EXPECT_EQ(countdown(), "24:00:00") << "never more than a day, never negative";

  // A day on from there the next day can be claimed: the calendar did not wait for the old date.
  claimAt(kStart - 30 * 24 * 3600 + 25 * 3600, 2);
}

TEST_F(DailyCalendar, TheClockSetBackWhileTheMenuIsOpenCannotClaimAWaitingDay) {
  claimAt(kStart, 1);
  at(kStart + 25 * 3600);
  openMenu();
  waitForCheck();
  ASSERT_EQ(status(2), eClaimedStatus::NotClaimed);
  at(kStart + 2 * 3600);  // set back before the calendar looks again
  // The item still reads NotClaimed from the last check, but only 2 hours separate the claim and
  // the clock. The claim must compare the times afresh and not rely on the shown status.
  EXPECT_FALSE(calendar()->ClaimDailyReward({{eReward::BITS, 20}}));
  EXPECT_EQ(daysClaimed(), 1);
}

TEST_F(DailyCalendar, TheWeekEndsAfterTheSeventhClaimAndStartsAgainAfterTwoDays) {
  int64_t t = kStart;
  for (int d = 1; d <= 7; ++d, t += 25 * 3600) claimAt(t, d);
  // The loop advances t once more after the seventh claim, to kStart + 175 hours, so a step back
  // gives that claim's time, kStart + 150 hours.
  const int64_t last = t - 25 * 3600;
  EXPECT_EQ(get<IntVariable>("CurrentDailyReward")->value, 7);
  at(last + 25 * 3600);
  openMenu();
  waitForCheck();
  for (int d = 1; d <= 7; ++d) EXPECT_EQ(status(d), eClaimedStatus::Claimed) << d;
  EXPECT_FALSE(calendar()->ClaimDailyReward({{eReward::BITS, 1}}));
  EXPECT_EQ(daysClaimed(), 7);
  // The menu button reads inside the week: the last day, not an eighth.
  EXPECT_EQ(menu("DailyButton/Day")->getComponent<Label>()->text, "DAY 7");
  EXPECT_EQ(menu("DailyButton/Bits")->getComponent<Label>()->text, "+70 Bits");

  at(last + 49 * 3600);
  openMenu();
  EXPECT_EQ(daysClaimed(), 0);
  EXPECT_EQ(status(1), eClaimedStatus::NotClaimed);
  EXPECT_EQ(menu("DailyButton/Day")->getComponent<Label>()->text, "DAY 1");
}

TEST_F(DailyCalendar, AClaimWithoutAQueueIsRefusedAndRecordsNothing) {
  openMenu();
  calendar()->rewardQueue = nullptr;
  // Day 1 of a new streak is open at this time, so the missing queue is the only ground for
  // refusal, and it must be found before the day is recorded.
  EXPECT_FALSE(calendar()->ClaimDailyReward({{eReward::BITS, 10}}));
  EXPECT_EQ(daysClaimed(), 0) << "the day stays to be claimed: its rewards are not lost";
  EXPECT_EQ(status(1), eClaimedStatus::NotClaimed);
}

TEST_F(DailyCalendar, ASavedCountOutsideTheWeekIsBroughtBackIntoIt) {
  struct Case { int stored; int counted; };
  for (Case c : {Case{99, 7}, Case{-4, 0}}) {
    get<PlayerPrefIntVariable>("DailyDaysClaimed")->SetValue(c.stored);
    // A claim one hour ago keeps the 48-hour restart out of play. Otherwise a count of 0 could
    // come from the restart and not from the range limit.
    get<PlayerPrefIntVariable>("DailyLastClaimEpoch")->SetValue(static_cast<int>(kStart - 3600));
    get<PlayerPrefIntVariable>("DailyHasClaimedToday")->SetValue(1);
    openMenu();
    EXPECT_EQ(daysClaimed(), c.counted) << c.stored;
    EXPECT_EQ(get<IntVariable>("CurrentDailyReward")->value, c.counted) << c.stored;
  }
}

TEST(DailyWeekDocument, ReadsDaysAndLeavesOutRewardsThatDoNotRead) {
  auto doc = nlohmann::json::parse(R"({"dailyRewards": [
      {"rewards": [{"rewardType": 0, "amount": 50}, {"rewardType": 1, "amount": 20}]},
      {"rewards": [{"rewardType": 9, "amount": 5}, {"rewardType": 0, "amount": -3}, {"rewardType": 0}]},
      {"nothing": true},
      {"rewards": [{"rewardType": 3, "amount": 2}, {"rewardType": 2}, {"rewardType": 2, "skinId": 1}]}]})");
  // A reward that does not read costs only itself, and a day without rewards stays as an empty
  // day, so the days after it keep their place in the week. On the second day type 9 and the
  // amount of -3 drop out.
  auto week = DailyRewardForWeek::parse(doc);
  ASSERT_TRUE(week);
  ASSERT_EQ(week->dailyRewards.size(), 4u);
  EXPECT_EQ(week->dailyRewards[0].rewards.size(), 2u);
  EXPECT_EQ(week->dailyRewards[1].rewards.size(), 1u) << "only the reward without an amount (none given reads as 0)";
  EXPECT_EQ(week->dailyRewards[2].rewards.size(), 0u);
  EXPECT_EQ(week->dailyRewards[3].rewards[0].rewardType, eReward::MODULE);
  ASSERT_EQ(week->dailyRewards[3].rewards.size(), 2u) << "a skin reward that names no skin is left out";
  EXPECT_EQ(week->dailyRewards[3].rewards[1].skinId, 1);
  // A wrong outer shape, by contrast, fails the whole document: a root that is no object, a
  // dailyRewards that is no list, or none at all.
  for (const char* bad : {"[]", R"({"dailyRewards": 3})", "{}"}) EXPECT_FALSE(DailyRewardForWeek::parse(nlohmann::json::parse(bad))) << bad;
}

// ------------------------------------------------------------------ the reminder

class DailyReminder : public DailyCalendar {
 protected:
  void TearDown() override {
    DailyCalendar::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Declared before services, whose initializer uses it: members are initialized in the order they
  // are declared. The process id keeps test processes running side by side out of each other's
  // folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dashline-daily-note-" + std::to_string(::getpid()));
  // Runs while the fixture is constructed, before SetUp(), so the module is there before any scene
  // loads. A folder left by an earlier run is removed first.
  ServicesModule& services = [this]() -> ServicesModule& {
    std::filesystem::remove_all(dir);
    ServiceSettings s;
    s.dataDir = dir;
    return engine.addModule<ServicesModule>(s);
  }();
};

TEST_F(DailyReminder, AClaimSchedulesTheReminderForTheMomentTheNextDayOpens) {
  services.localNotifications().answerDelay = 0;
  // The real start of a returning player: the chain (with the notification manager), then the menu.
  prefs.setInt("hasPlayedOnce", 1);
  ASSERT_TRUE(engine.loadSceneNow("Startup", LoadMode::Single));
  // Runs frames until the startup chain reaches the menu and gives up after 600, so a stuck chain
  // fails the next check and does not hang.
  for (int i = 0; i < 600 && !engine.scene("MainMenu"); ++i) frames(1);
  ASSERT_NE(engine.scene("MainMenu"), nullptr);
  frames(5);
  // Ten minutes after the start, so that a reminder counted from the start and not from the claim
  // would show: it is due at kStart + 87000 seconds.
  at(kStart + 600);
  pressDay(1);
  frames(3);
  bool found = false;
  // Other notifications may be pending too, so the reminder is picked out by its key.
  for (const LocalNotification& n : services.notifications().pending())
    if (n.key == 2) {
      found = true;
      EXPECT_EQ(n.fireAtUnix, kStart + 600 + 24 * 3600);
      EXPECT_EQ(n.title, "Your daily reward is ready");
    }
  EXPECT_TRUE(found) << "the daily reward reminder is pending";
  const auto& sent = services.analytics().sentByDesignId();
  // Asserted first because at() throws on a missing key.
  ASSERT_TRUE(sent.count("GENRAL:DAILY_REWARD_CLAIMED"));
  EXPECT_EQ(sent.at("GENRAL:DAILY_REWARD_CLAIMED"), 1);
}

// ------------------------------------------------------------------ kept for the next start

class DailyCalendarSaved : public DailyCalendar {
 protected:
  void SetUp() override {
    DailyCalendar::SetUp();
    dir = std::filesystem::temp_directory_path() / ("dashline-daily-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(store.openDefault(dir));
    // From here the saved variables go to the store in dir, so it must be open before the first
    // claim.
    setPrefs(engine, &file);
  }
  void TearDown() override {
    DailyCalendar::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  PreferencesStore store;
  // Refers to store, so it is declared after it and destroyed before it.
  PreferencesStorePrefs file{store};
};

TEST_F(DailyCalendarSaved, TheStreakIsReadBackByTheNextStartOnTheSameDataFolder) {
  claimAt(kStart, 1);
  claimAt(kStart + 25 * 3600, 2);
  // The engine is taken off the store before the store closes, so that nothing more is written
  // through it, and the close comes before the folder is opened again.
  setPrefs(engine, nullptr);
  ASSERT_TRUE(store.close());

  // The next start of the game, a day later.
  PreferencesStore again;
  ASSERT_TRUE(again.openDefault(dir));
  PreferencesStorePrefs againPrefs{again};
  Engine next;
  setPrefs(next, &againPrefs);
  // 25 hours after the second claim: day 3 is open and the streak has not run out.
  ManualClock later{fromUnixSeconds(kStart + 50 * 3600)};
  next.system<WallClock>().use(&later);
  next.system<SceneLoader>().setContentRoot(content());
  next.system<SceneLoader>().setLayerNames(layers());
  next.system<AssetDatabase>().loadFolder(content() / "assets", content());
  // A fresh engine gets its content, scene source and build list by hand, and its preferences and
  // clock above, all before the menu loads and reads the streak.
  next.setSceneSource(&next.system<SceneLoader>());
  next.setBuildList(buildList());
  auto* week = next.system<AssetDatabase>().get<WeekDailyRewards>("WeekRewards");
  DailyRewardForWeek w;
  for (int d = 1; d <= 7; ++d) w.dailyRewards.push_back({{{eReward::BITS, d * 10}}});
  week->FillFromConfig(w);
  ASSERT_TRUE(next.loadSceneNow("MainMenu", LoadMode::Single));
  // A little longer than waitForCheck(), so the first look at the clock has happened.
  for (int i = 0; i < 320; ++i) next.runFrame(kDt);
  auto* days = next.system<AssetDatabase>().get<PlayerPrefIntVariable>("DailyDaysClaimed");
  EXPECT_EQ(days->LatestValue(), 2);
  auto* queued = next.system<AssetDatabase>().get<LevelRewardController>("RewardQueue");
  EXPECT_EQ(queued->Count(), 2u) << "both claimed bundles wait in the saved queue";
  auto* c = next.findComponent<DailyRewardSystemController>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->dailyRewardButtons.size(), 7u);
  EXPECT_EQ(c->dailyRewardButtons[0]->Status(), eClaimedStatus::Claimed);
  // The list counts from 0, so index 2 is day 3, the day after the two claimed ones.
  EXPECT_EQ(c->dailyRewardButtons[2]->Status(), eClaimedStatus::NotClaimed);
  // The later clock is declared after the engine and so is destroyed before it. The engine must
  // drop the pointer first.
  next.system<WallClock>().use(nullptr);
  setPrefs(next, nullptr);
  // Hands the current-engine role back to the fixture's engine, which TearDown() still works with.
  engine.makeCurrent();
}

}  // namespace
}  // namespace dl::test
