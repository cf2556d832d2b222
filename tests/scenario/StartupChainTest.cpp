// The real start-up scene, headless: the chain runs its loaders in order, the splash decision swaps to
// the menu through the fade-over scene, and a seeded run reports the same thing twice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/scenario/HeadlessRun.h"

namespace {
using nlohmann::json;

json runStartup(const std::string& tag, double seconds) {
  dl::app::Options o;
  o.seed = 7;
  o.hasSeed = true;
  o.seconds = seconds;
  return dl::test::runHeadless("startup-" + tag, o);
}

TEST(StartupChain, RunsToTheMenuThroughTheFade) {
  json r = runStartup("menu", 4);
  EXPECT_EQ(r["openScenes"], json::array({"MainMenu"}));
  EXPECT_EQ(r["values"]["SceneToLoad"], "MainMenu");
  EXPECT_EQ(r["values"]["GameState"], "MainMenu");
  EXPECT_EQ(r["log"]["errors"], 0) << r["log"].dump(2);
}

TEST(StartupChain, StillLoadingBeforeTheLastLoaderFinishes) {
  // The three loaders take 1 s together; at 0.5 s the start-up scene is still the only one.
  json r = runStartup("early", 0.5);
  EXPECT_EQ(r["openScenes"], json::array({"Startup"}));
}

TEST(StartupChain, SeededRunsReportTheSame) {
  json a = runStartup("a", 3);
  json b = runStartup("b", 3);
  for (const char* k : {"openScenes", "values", "channels", "frames", "time"}) EXPECT_EQ(a[k], b[k]) << k;
}

}  // namespace
