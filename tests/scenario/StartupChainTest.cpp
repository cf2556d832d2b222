// The real start-up scene, headless: the chain runs its loaders (configuration, readers) in order, the splash decision swaps to
// the menu through the fade-over scene, and a seeded run reports the same thing twice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/scenario/HeadlessRun.h"

namespace {
using nlohmann::json;

// A returning player's start (the tutorial finished), unless `saved` says otherwise.
json runStartup(const std::string& tag, double seconds, const dl::test::SavedInts& saved = dl::test::kTutorialDone) {
  dl::app::Options o;
  o.seed = 7;
  o.hasSeed = true;
  o.nowUnix = 1767225600;  // the wall clock is an input too: saved times (the daily calendar's) follow it
  o.seconds = seconds;
  return dl::test::runHeadless("startup-" + tag, o, saved);
}

TEST(StartupChain, RunsToTheMenuThroughTheFade) {
  json r = runStartup("menu", 4);
  EXPECT_EQ(r["openScenes"], json::array({"MainMenu"}));
  EXPECT_EQ(r["values"]["SceneToLoad"], "MainMenu");
  EXPECT_EQ(r["values"]["GameState"], "MainMenu");
  EXPECT_EQ(r["log"]["errors"], 0) << r["log"].dump(2);
}

TEST(StartupChain, AFirstStartLeadsIntoTheTutorialAndOnlyOneWhoFinishedItToTheMenu) {
  struct Case {
    const char* what;
    dl::test::SavedInts saved;
    const char* scene;
  };
  const Case cases[] = {
      {"empty data folder", {}, "TutorialIntro"},
      {"tutorial finished", dl::test::kTutorialDone, "MainMenu"},
      {"flag of another value", {{"hasPlayedOnce", 2}}, "TutorialIntro"},
  };
  for (const Case& c : cases) {
    json r = runStartup("decision", 4, c.saved);
    EXPECT_EQ(r["openScenes"], json::array({c.scene})) << c.what;
    EXPECT_EQ(r["values"]["SceneToLoad"], c.scene) << c.what;
    EXPECT_EQ(r["log"]["errors"], 0) << c.what << r["log"].dump(2);
  }
}

TEST(StartupChain, LoadsWithoutDesignedWaits) {
  // The loaders do real work and nothing else: the first frame shows the start-up scene, and a
  // quarter of a second later the chain has finished (no address set: the offline copy answers).
  json first = runStartup("first", 1.0 / 60);
  EXPECT_EQ(first["openScenes"], json::array({"Startup"}));
  json r = runStartup("early", 0.25);
  EXPECT_NE(r["openScenes"], json::array({"Startup"}));
  EXPECT_EQ(r["values"]["IsDev"], true);  // the build environment of the content's PreBuildConfig
  EXPECT_EQ(r["log"]["errors"], 0) << r["log"].dump(2);
}

TEST(StartupChain, SeededRunsReportTheSame) {
  json a = runStartup("a", 3);
  json b = runStartup("b", 3);
  for (const char* k : {"openScenes", "values", "channels", "frames", "time"}) EXPECT_EQ(a[k], b[k]) << k;
}

}  // namespace
