// The notification manager against the engine's local notification centre: the permission is only
// asked when the player's setting is on and its answer becomes the setting; every change of the setting
// cancels what is pending; scheduling drops the fraction of a delay and does nothing while off; a
// permission that never answers lets the start-up go on with notifications off.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Services/Notifications.h"

namespace dl::test {
namespace {

using Permission = NotificationService::Permission;

class NotificationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    setPrefs(engine_, &prefs_);
    engine_.system<WallClock>().use(&clock_);
    services_ = &engine_.addModule<ServicesModule>();
    on_->ID = "notificationsOn";
  }
  void TearDown() override {
    engine_.system<WallClock>().use(nullptr);
    log::setQuiet(false);
  }
  NotificationManager* start(int setting) {
    on_->SetValue(setting);
    Entity* e = scene_.createEntity("NotificationManager");
    auto* m = e->addComponent<NotificationManager>();
    m->notificationsOn = on_.get();
    m->loadOnAwake = true;
    engine_.place(*e);
    frames(120);
    return m;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.runFrame(1.0f / 60);
  }
  LocalNotificationService& device() { return services_->localNotifications(); }

  Engine engine_;
  MemoryPrefs prefs_;
  ManualClock clock_{fromDateTime({2025, 5, 1, 12, 0, 0})};
  Scene& scene_ = engine_.createScene("T");
  ServicesModule* services_ = nullptr;
  std::shared_ptr<PlayerPrefIntVariable> on_ = std::make_shared<PlayerPrefIntVariable>();
};

TEST_F(NotificationManagerTest, AFreshInstallWithNotificationsOffIsNeverAsked) {
  NotificationManager* m = start(0);
  EXPECT_EQ(device().permission(), Permission::NotAsked);
  EXPECT_FALSE(m->isLoaded);
  m->CreateNotification(NotificationIDs::DAILY_REMINDER_ID, "t", "", "b", 3600);
  frames(60);
  EXPECT_TRUE(device().pending().empty());
  EXPECT_EQ(NotificationManager::instanceIn(engine_), m);
}

TEST_F(NotificationManagerTest, ThePermissionAnswerBecomesTheSetting) {
  for (bool allows : {true, false}) {
    SCOPED_TRACE(allows);
    device().resetPermission();
    device().playerAllows = allows;
    NotificationManager* m = start(1);
    EXPECT_TRUE(m->isLoaded);
    EXPECT_EQ(on_->LatestValue(), allows ? 1 : 0);
    m->entity().destroy();
    frames(1);
  }
}

TEST_F(NotificationManagerTest, TurningOffAndOnCancelsThePendingRemindersBothTimes) {
  NotificationManager* m = start(1);
  auto scheduleBoth = [&] {
    m->CreateNotification(NotificationIDs::DAILY_REMINDER_ID, "t", "", "b", 86400);
    m->CreateNotification(NotificationIDs::FREE_AD_REMINDER, "t", "", "b", 86400);
    frames(60);
  };
  scheduleBoth();
  EXPECT_EQ(device().pending().size(), 2u);
  on_->SetValue(0);
  EXPECT_TRUE(device().pending().empty());
  scheduleBoth();  // off: nothing is scheduled
  EXPECT_TRUE(device().pending().empty());
  on_->SetValue(1);
  scheduleBoth();
  EXPECT_EQ(device().pending().size(), 2u);
  on_->SetValue(1);  // a write of the same value is a change too
  EXPECT_TRUE(device().pending().empty());
}

TEST_F(NotificationManagerTest, ADelayKeepsItsWholeSecondsOnly) {
  NotificationManager* m = start(1);
  m->CreateNotification(NotificationIDs::DAILY_REWARD_REMINDER_ID, "t", "", "b", 1.9);
  frames(60);
  auto p = device().pending();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].fireAtUnix, unixSeconds(clock_.nowUtc()) + 1);
  m->CreateNotification(NotificationIDs::DAILY_REWARD_REMINDER_ID, "t", "", "b", 0.9);  // 0 s: refused
  frames(60);
  EXPECT_EQ(device().pending()[0].fireAtUnix, unixSeconds(clock_.nowUtc()) + 1);
}

TEST_F(NotificationManagerTest, APermissionThatNeverAnswersDoesNotHoldTheStartUp) {
  device().permissionAnswers = false;
  on_->SetValue(1);
  Entity* e = scene_.createEntity("NotificationManager");
  auto* m = e->addComponent<NotificationManager>();
  m->notificationsOn = on_.get();
  m->maxPermissionWaits = 5000;  // as long as a design may ask for: still bounded
  bool done = false;
  auto chain = [](NotificationManager* mgr, bool* flag) -> Routine {
    co_await mgr->Load();
    *flag = true;
  };
  engine_.place(*e);
  m->startRoutine(chain(m, &done));
  for (int i = 0; i < 60 * 3600 && !done; ++i) frames(1);  // an hour of frames at most
  EXPECT_TRUE(done);
  EXPECT_FALSE(m->isLoaded);
  m->CreateNotification(NotificationIDs::DAILY_REMINDER_ID, "t", "", "b", 3600);
  frames(60);
  EXPECT_TRUE(device().pending().empty());  // the device refuses without a permission
}

TEST_F(NotificationManagerTest, ALateAnswerIsKeptAndDoesNotCancelWhatWasScheduled) {
  device().answerDelay = 2;  // the player takes two seconds over the question
  NotificationManager* m = start(1);  // the chain went on at once
  EXPECT_FALSE(m->isLoaded);
  m->CreateNotification(NotificationIDs::DAILY_REMINDER_ID, "t", "", "b", 3600);  // asked after the question
  frames(240);
  EXPECT_TRUE(m->isLoaded);
  EXPECT_EQ(on_->LatestValue(), 1);
  EXPECT_EQ(device().pending().size(), 1u);
}

TEST_F(NotificationManagerTest, ASecondManagerGoesAway) {
  NotificationManager* first = start(0);
  NotificationManager* second = start(0);
  frames(2);
  EXPECT_EQ(NotificationManager::instanceIn(engine_), first);
  EXPECT_NE(second, first);
  EXPECT_EQ(engine_.findComponents<NotificationManager>().size(), 1u);
}

}  // namespace
}  // namespace dl::test
