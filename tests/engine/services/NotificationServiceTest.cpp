// The desktop's local notification centre: answers on a later update, never inside the call; the
// permission is asked once and kept; scheduling needs it and a delay of at least a second; a key
// replaces its pending notification; what came due while the game was away is delivered at the next
// start (a second service on the same data folder), counted as what opened the game, and shown once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/services/NotificationService.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("dashline-notifications-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

struct Device {
  ManualClock clock{fromDateTime({2025, 3, 10, 9, 0, 0})};
  TempDir dir;
  std::unique_ptr<LocalNotificationService> service = make();
  std::unique_ptr<LocalNotificationService> make() {
    return std::make_unique<LocalNotificationService>(dir.path, [this]() -> const Clock& { return clock; });
  }
  // A second of frames: every answer asked for so far has come.
  void settle() {
    for (int i = 0; i < 60; ++i) service->update(1.0 / 60);
  }
  bool grant() {
    bool answered = false, granted = false;
    service->requestAuthorization([&](bool g) { answered = true, granted = g; });
    settle();
    EXPECT_TRUE(answered);
    return granted;
  }
  std::pair<bool, std::string> schedule(int key, int64_t delay, std::string title = "T") {
    std::pair<bool, std::string> r{false, "no answer"};
    service->schedule(key, title, "body", delay, [&](bool ok, const std::string& e) { r = {ok, e}; });
    settle();
    return r;
  }
};

TEST(LocalNotifications, AnswersComeOnALaterUpdateNeverInsideTheCall) {
  Device d;
  bool answered = false;
  d.service->requestAuthorization([&](bool) { answered = true; });
  EXPECT_FALSE(answered);
  d.service->update(0);  // the frame it was asked in is not enough even without delay
  d.service->answerDelay = 0;
  d.settle();
  EXPECT_TRUE(answered);
  bool scheduled = false;
  d.service->schedule(1, "t", "b", 60, [&](bool, const std::string&) { scheduled = true; });
  EXPECT_FALSE(scheduled);
  d.settle();
  EXPECT_TRUE(scheduled);
}

TEST(LocalNotifications, PermissionIsAskedOnceAndKeptAcrossStarts) {
  Device d;
  EXPECT_EQ(d.service->permission(), NotificationService::Permission::NotAsked);
  d.service->playerAllows = false;
  EXPECT_FALSE(d.grant());
  EXPECT_EQ(d.service->permission(), NotificationService::Permission::Denied);
  d.service = d.make();
  d.service->playerAllows = true;  // the player is not asked again: the stored answer stands
  EXPECT_FALSE(d.grant());
  d.service->resetPermission();
  EXPECT_TRUE(d.grant());
}

TEST(LocalNotifications, SchedulingFailuresAreReportedWithTheServicesMessage) {
  struct Case {
    const char* what;
    bool granted;
    int64_t delay;
    const char* injected;
    bool ok;
  };
  const Case cases[] = {
      {"not authorized", false, 60, nullptr, false},
      {"zero delay", true, 0, nullptr, false},
      {"negative delay", true, -5, nullptr, false},
      {"injected failure", true, 60, "The device's notification centre is full", false},
      {"a plain day", true, 86400, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Device d;
    d.service->playerAllows = c.granted;
    d.grant();
    if (c.injected) d.service->failNextSchedule(c.injected);
    auto [ok, error] = d.schedule(7, c.delay);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(error.empty(), c.ok);
    if (c.injected) {
      EXPECT_EQ(error, c.injected);
    }
    EXPECT_EQ(d.service->pending().size(), c.ok ? 1u : 0u);
  }
}

TEST(LocalNotifications, AKeyReplacesItsPendingNotificationAndRemovalsCancel) {
  Device d;
  d.grant();
  EXPECT_TRUE(d.schedule(1, 3600, "first").first);
  EXPECT_TRUE(d.schedule(1, 7200, "second").first);
  EXPECT_TRUE(d.schedule(2, 60).first);
  auto p = d.service->pending();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].key, 1);
  EXPECT_EQ(p[1].title, "second");
  EXPECT_EQ(p[1].fireAtUnix, unixSeconds(d.clock.nowUtc()) + 7200);
  d.service->removePending(2);
  EXPECT_EQ(d.service->pending().size(), 1u);
  d.service->removeAllPending();
  EXPECT_TRUE(d.service->pending().empty());
}

TEST(LocalNotifications, DueOnesAreDeliveredAtTheNextStartAndOpenTheGame) {
  Device d;
  d.grant();
  EXPECT_TRUE(d.schedule(1, 3600, "in an hour").first);
  EXPECT_TRUE(d.schedule(2, 2 * 3600, "in two hours").first);
  EXPECT_TRUE(d.schedule(3, 86400, "tomorrow").first);
  EXPECT_FALSE(d.service->lastOpened());

  d.clock.advance(3h);  // the game is closed meanwhile
  d.service = d.make();
  auto delivered = d.service->delivered();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].title, "in an hour");
  EXPECT_EQ(delivered[1].title, "in two hours");
  ASSERT_EQ(d.service->pending().size(), 1u);
  ASSERT_TRUE(d.service->lastOpened());
  EXPECT_EQ(d.service->lastOpened()->key, 2);

  // Shown in the game once: an acknowledged one is not delivered again at the start after.
  d.service->acknowledge(1);
  d.service = d.make();
  ASSERT_EQ(d.service->delivered().size(), 1u);
  EXPECT_EQ(d.service->delivered()[0].key, 2);
  EXPECT_FALSE(d.service->lastOpened());  // nothing new came due since the last start
}

TEST(LocalNotifications, ADamagedStoreIsSetAsideAndANewOneWorks) {
  Device d;
  d.service.reset();
  {
    std::FILE* f = std::fopen((d.dir.path / "notifications.db").c_str(), "wb");
    std::fputs("this is not a database, only some bytes that were once one", f);
    std::fclose(f);
  }
  d.service = d.make();
  d.grant();
  EXPECT_TRUE(d.schedule(1, 60).first);
  EXPECT_TRUE(fs::exists(d.dir.path / "notifications.db.damaged"));
}

}  // namespace
}  // namespace dl::test
