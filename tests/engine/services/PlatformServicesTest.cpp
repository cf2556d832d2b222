// Push messaging, crash reports and the device's small calls on the desktop. Push: the token is made
// once per device and kept, subscriptions answer later (failures too), a topic's message reaches only
// a subscribed device, and one sent while the game was closed comes after the next start registers.
// Crash reports: a handler in a child process that crashes writes the report; the next start
// reads it once. Links: only plain web addresses are opened.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/services/CrashReporter.h"
#include "engine/services/PlatformCalls.h"
#include "engine/services/PushService.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("dashline-platform-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

void settle(LocalPushService& p, int frames = 60) {
  for (int i = 0; i < frames; ++i) p.update(1.0 / 60);
}

TEST(LocalPush, TheTokenIsMadeOnceAndComesLater) {
  TempDir dir;
  std::string first, second;
  {
    LocalPushService p(dir.path);
    auto s = p.tokenReceived.add([&](const std::string& t) { first = t; });
    p.registerForMessages();
    EXPECT_TRUE(first.empty()) << "not inside the call";
    settle(p);
    EXPECT_EQ(first.size(), 40u);
  }
  LocalPushService again(dir.path);
  auto s = again.tokenReceived.add([&](const std::string& t) { second = t; });
  again.registerForMessages();
  settle(again);
  EXPECT_EQ(second, first) << "the same device keeps its token";
}

TEST(LocalPush, TopicMessagesReachSubscribedDevicesOnlyAndWaitForTheNextStart) {
  TempDir dir;
  {
    LocalPushService p(dir.path);
    bool answered = false, ok = false;
    p.subscribe("Sale", [&](bool o, const std::string&) { answered = true, ok = o; });
    EXPECT_FALSE(answered);
    settle(p);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.topics(), std::vector<std::string>{"Sale"});
    EXPECT_FALSE(p.sendToTopic("News", "server", "t", "b")) << "not subscribed to News";
    EXPECT_TRUE(p.sendToTopic("Sale", "promotions", "50% off", "All Bits packs, today only"));
    settle(p);
    EXPECT_EQ(p.received(), 0) << "not registered for messages: it waits";
  }
  LocalPushService next(dir.path);  // the next start
  std::vector<PushMessage> got;
  auto s = next.messageReceived.add([&](const PushMessage& m) { got.push_back(m); });
  next.registerForMessages();
  settle(next);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].from, "promotions");
  EXPECT_EQ(got[0].title, "50% off");
  settle(next);
  EXPECT_EQ(got.size(), 1u) << "delivered once";

  bool ok = true;
  std::string error;
  next.failNextSubscription("The messaging service is unavailable");
  next.unsubscribe("Sale", [&](bool o, const std::string& e) { ok = o, error = e; });
  settle(next);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "The messaging service is unavailable");
  EXPECT_EQ(next.topics(), std::vector<std::string>{"Sale"}) << "a failed unsubscription changes nothing";
  next.unsubscribe("Sale", [&](bool o, const std::string&) { ok = o; });
  settle(next);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(next.topics().empty());
  EXPECT_FALSE(next.sendToTopic("Sale", "promotions", "t", "b"));
}

TEST(CrashReports, AHandlerInACrashingChildWritesTheReportAndTheNextStartReadsItOnce) {
  struct Case {
    const char* what;
    int signal;
    const char* name;
  } cases[] = {{"segmentation fault", SIGSEGV, "SIGSEGV"}, {"abort", SIGABRT, "SIGABRT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CrashReporter r(dir.path, "test-build");
      if (!r.install()) ::_exit(3);
      ::raise(c.signal);
      ::_exit(0);  // not reached: the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The signal still ends the process: by itself, or through the handler that was there before ours
    // (the sanitizer build's, which reports and exits with a failure).
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), c.signal);
    }

    CrashReporter next(dir.path);
    std::optional<std::string> report = next.takePendingReport();
    ASSERT_TRUE(report);
    EXPECT_NE(report->find("Dashline crash report"), std::string::npos) << *report;
    EXPECT_NE(report->find(c.name), std::string::npos) << *report;
    EXPECT_NE(report->find("build: test-build"), std::string::npos) << *report;
    EXPECT_FALSE(fs::exists(dir.path / CrashReporter::kReportFile));
    EXPECT_FALSE(next.takePendingReport()) << "read once";
  }
}

TEST(CrashReports, TheDependencyCheckAnswersOnItsOwnThread) {
  TempDir dir;
  std::atomic<int> status{-1};
  {
    CrashReporter r(dir.path);
    r.checkDependencies([&](int s) { status = s; });
  }  // joined
  EXPECT_EQ(status, 0);
  std::atomic<int> none{-1};
  {
    CrashReporter r({});
    r.checkDependencies([&](int s) { none = s; });
  }
  EXPECT_NE(none, 0) << "nowhere to write a report";
}

TEST(PlatformCallsTest, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://dashline.example/feedback", true},
      {"HTTP://dashline.example", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://a.example/$(reboot)", true},  // never reaches a shell: kept as text
      {"https://a.example/x y", false},
      {"https://a.example/\"; rm -rf ~", false},
      {"", false},
  };
  PlatformCalls p;
  int opened = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(p.openUrl(c.url), c.opened) << c.url;
    opened += c.opened;
  }
  EXPECT_EQ(static_cast<int>(p.openedUrls().size()), opened);
  p.vibrate();
  EXPECT_EQ(p.vibrations(), 1);
}

}  // namespace
}  // namespace dl::test
