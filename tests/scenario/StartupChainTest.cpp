// The real start-up scene, headless: the chain runs its loaders (configuration, readers) in order, the splash decision swaps to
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
