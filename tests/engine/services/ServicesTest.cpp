// The HTTP client, the remote-configuration client and the analytics queue against the real
// configuration server on loopback: answers come on a later poll, never inside the call; failures,
// time-outs and damaged bodies are failures; the last good settings are kept in the data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RemoteConfigService.h"
#include "tests/ConfigServerProcess.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;

// The server's environment and the client's id must be the same string, or the fetch fails as in
// the "unknown environment" case.
const char* kEnv = "6f1c2a9e-3b7d-4e52-9a1f-0c8d2e4b7a31";

// Polls until `done` or a few seconds have passed; returns the number of polls it took.
template <class F> int pollUntil(HttpClient& http, F done) {
  // The deadline of 8 seconds lies well above the longest request time-out used here, 3 seconds.
  // Reaching it is not an error in itself, so callers check their condition afterwards. The short
  // sleep leaves the processor to the server process.
  int polls = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (!done() && std::chrono::steady_clock::now() < until) {
    http.poll();
    ++polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return polls;
}

// The process id and the clock ticks make the name unique. Declare it before the services that
// write into it, so that it is destroyed after them and removes the folder last.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("dashline-services-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

class Services : public ::testing::Test {
 protected:
  // The quiet switch does not belong to the fixture object, so TearDown has to turn it back for
  // tests that follow.
  void SetUp() override { log::setQuiet(true); }
  void TearDown() override { log::setQuiet(false); }
};

TEST_F(Services, AnAnswerArrivesOnALaterPollNeverInsideSend) {
  ConfigServerProcess server;
  ASSERT_TRUE(server.running());
  server.writeEnvironment(kEnv, {{"EnviromentName", "Development"}});
  HttpClient http;
  bool answered = false;
  HttpResponse got;
  HttpRequest req;
  req.url = server.url() + "/environments/" + kEnv + "/settings";
  // The answer is copied out because the checks run after the callback has returned.
  http.send(req, [&](const HttpResponse& r) {
    answered = true;
    got = r;
  });
  EXPECT_FALSE(answered);
  pollUntil(http, [&] { return answered; });
  ASSERT_TRUE(answered);
  EXPECT_TRUE(got.ok());
  EXPECT_NE(got.body.find("Development"), std::string::npos);
}

TEST_F(Services, FailuresOfEveryKindReportFailed) {
  // The flags go to the server's command line; writeEnv false leaves the server without the
  // environment the client asks for; what names the case in failure messages.
  struct Case {
    const char* what;
    std::vector<std::string> flags;
    bool writeEnv;
    double timeout;
  };
  const Case cases[] = {
      {"told to fail", {"--fail"}, true, 3},
      {"damaged body", {"--damage"}, true, 3},
      {"unknown environment", {}, false, 3},
      {"slower than the time-out", {"--delay-ms", "1500"}, true, 0.3},
  };
  for (const Case& c : cases) {
    ConfigServerProcess server(c.flags);
    ASSERT_TRUE(server.running()) << c.what;
    if (c.writeEnv) server.writeEnvironment(kEnv, {{"EnviromentName", "Development"}, {"k", 1}});
    HttpClient http;
    RemoteConfigSettings s;
    s.baseUrl = server.url();
    s.timeoutSeconds = c.timeout;
    // Made afresh for each case, so no settings from an earlier case can be present when hasKey is
    // checked.
    RemoteConfigService rc(http, s, {});
    rc.setEnvironmentId(kEnv);
    int completions = 0;
    ConfigResponse last;
    auto sub = rc.FetchCompleted.add([&](const ConfigResponse& r) {
      ++completions;
      last = r;
    });
    auto start = std::chrono::steady_clock::now();
    rc.fetch();
    pollUntil(http, [&] { return completions > 0; });
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Polling stops at the first completion, so more than one here would mean that a single poll
    // reported the same fetch twice.
    EXPECT_EQ(completions, 1) << c.what;
    EXPECT_EQ(last.status, ConfigRequestStatus::Failed) << c.what;
    EXPECT_EQ(rc.requestStatus(), ConfigRequestStatus::Failed) << c.what;
    // The environment holds k = 1 wherever it is written, so a missing key shows that nothing from
    // the failed answer was taken over.
    EXPECT_FALSE(rc.hasKey("k")) << c.what;
    // For the slow case the bound is 0.3 + 1.0 = 1.3 seconds, less than the server's delay of 1.5,
    // so the client must have given up by itself.
    EXPECT_LT(took, c.timeout + 1.0) << c.what;
  }
}

TEST_F(Services, WithoutAnAddressTheFetchFailsOnTheNextPoll) {
  HttpClient http;
  RemoteConfigService rc(http, {}, {});
  rc.setEnvironmentId(kEnv);
  int completions = 0;
  auto sub = rc.FetchCompleted.add([&](const ConfigResponse&) { ++completions; });
  rc.fetch();
  EXPECT_EQ(completions, 0);
  // One poll without any waiting is enough, as no network is involved. The failure is still held
  // back until here so that callers see one order of events for every fetch.
  http.poll();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(rc.requestStatus(), ConfigRequestStatus::Failed);
  EXPECT_EQ(rc.origin(), ConfigOrigin::Default);
}

TEST_F(Services, TheLastGoodSettingsAreKeptAndServeAsTheCachedCopy) {
  TempDir dir;
  // Kept outside the block so that the second client can ask the same address after the server has
  // stopped.
  std::string url;
  {
    ConfigServerProcess server;
    ASSERT_TRUE(server.running());
    server.writeEnvironment(kEnv, {{"EnviromentName", "Development"}, {"DutsoSettings", {{"speed", 6}}}, {"n", 4}});
    url = server.url();
    HttpClient http;
    RemoteConfigSettings s;
    s.baseUrl = url;
    RemoteConfigService rc(http, s, dir.path);
    rc.setEnvironmentId(kEnv);
    int completions = 0;
    auto sub = rc.FetchCompleted.add([&](const ConfigResponse&) { ++completions; });
    rc.fetch();
    pollUntil(http, [&] { return completions > 0; });
    ASSERT_EQ(rc.requestStatus(), ConfigRequestStatus::Success);
    EXPECT_EQ(rc.origin(), ConfigOrigin::Remote);
    EXPECT_EQ(rc.getInt("n", 0), 4);
    // Nested objects come back as compact JSON text, and a missing key gives an empty object that
    // can still be parsed.
    EXPECT_EQ(rc.getJson("DutsoSettings"), R"({"speed":6})");
    EXPECT_EQ(rc.getJson("missing"), "{}");
    EXPECT_TRUE(fs::is_regular_file(rc.cachePath(kEnv)));
  }
  // The server is gone: a new client fails, and falls back to the copy in the data folder.
  HttpClient http;
  RemoteConfigSettings s;
  s.baseUrl = url;
  RemoteConfigService rc(http, s, dir.path);
  rc.setEnvironmentId(kEnv);
  int completions = 0;
  auto sub = rc.FetchCompleted.add([&](const ConfigResponse&) { ++completions; });
  rc.fetch();
  pollUntil(http, [&] { return completions > 0; });
  EXPECT_EQ(rc.requestStatus(), ConfigRequestStatus::Failed);
  // The status describes the last request, the origin describes where the values came from; after
  // a failed fetch with a kept copy the two differ.
  EXPECT_EQ(rc.origin(), ConfigOrigin::Cached);
  EXPECT_EQ(rc.getInt("n", 0), 4);
}

TEST_F(Services, AnalyticsQueuesLocallyAndUploadsInBatches) {
  TempDir dir;
  ConfigServerProcess server;
  ASSERT_TRUE(server.running());
  HttpClient http;
  AnalyticsSettings s;
  // Four events are waiting in the second run, so a batch size of 3 needs two uploads, 3 and then
  // 1.
  s.batchSize = 3;
  s.uploadIntervalSeconds = 0.1;
  s.gameKey = "project-key";
  {
    AnalyticsService a(http, s, dir.path);  // no collector address: kept locally
    a.designEvent("GENERAL:STARTDATE", 34215);  // before initialisation: held, then written
    a.initialize();
    a.progressionEvent(AnalyticsService::Progression::Start, "1", "World1");
    a.designEvent("PLAYER:LEVELUP", 2);
    // Ten seconds pass against an upload interval of 0.1, yet without a collector the queue keeps
    // its 2 design events and 1 progression event.
    for (int i = 0; i < 10; ++i) a.update(1);
    EXPECT_EQ(a.queued(), 3);
    EXPECT_EQ(a.sentByKind().at("design"), 2);
    EXPECT_EQ(a.sentByKind().at("progression"), 1);
  }
  // A later run uploads what the earlier one queued, a batch at a time.
  s.collectorUrl = server.url() + "/collect";
  AnalyticsService a(http, s, dir.path);
  a.initialize();
  a.designEvent("SETTINGS:MUSIC", 1);
  // Three events from the earlier run plus the new one; initialize() adds none of its own.
  EXPECT_EQ(a.queued(), 4);
  pollUntil(http, [&] {
    // Each round advances 0.2 seconds, more than the 0.1 interval, so an upload may fall due every
    // time; the poll in pollUntil then brings its answer.
    a.update(0.2);
    return a.queued() == 0;
  });
  EXPECT_EQ(a.queued(), 0);
  EXPECT_EQ(a.uploaded(), 4);
}

TEST_F(Services, AnalyticsQueueDropsItsOldestEventsPastTheCap) {
  HttpClient http;
  AnalyticsSettings s;
  s.maxQueueBytes = 4096;
  AnalyticsService a(http, s, {});
  a.initialize();
  // The name alone is 17 characters, so 400 events need at least 6800 bytes and cannot fit into
  // 4096.
  for (int i = 0; i < 400; ++i) a.designEvent("LEVEL:TIME:World1", i);
  EXPECT_GT(a.dropped(), 0);
  EXPECT_LT(a.queued(), 400);
  // The lower bound shows that only part of the queue goes, not all of it, when the cap is
  // reached.
  EXPECT_GT(a.queued(), 10);
}

}  // namespace
}  // namespace dl::test
