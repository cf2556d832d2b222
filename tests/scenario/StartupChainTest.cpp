// The real start-up scene, headless: the chain runs its loaders in order, the splash decision swaps to
// the menu through the fade-over scene, and a seeded run reports the same thing twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tools/runner/Game.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

json runHeadless(const std::string& tag, double seconds) {
  fs::path dir = fs::temp_directory_path() / ("dashline-startup-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  dl::app::Options o;
  o.headless = true;
  o.seed = 7;
  o.hasSeed = true;
  o.seconds = seconds;
  o.dataDir = (dir / "data").string();
  o.reportFile = (dir / "report.json").string();
  o.contentDir = std::string(DL_SOURCE_DIR) + "/content";
  int code = 0;
  {
    dl::app::Game game(o);
    code = game.run("dashline");
  }
  EXPECT_EQ(code, 0);
  std::ifstream in(o.reportFile);
  json r = json::parse(in);
  fs::remove_all(dir);
  return r;
}

TEST(StartupChain, RunsToTheMenuThroughTheFade) {
  json r = runHeadless("menu", 4);
  EXPECT_EQ(r["openScenes"], json::array({"MainMenu"}));
  EXPECT_EQ(r["values"]["SceneToLoad"], "MainMenu");
  EXPECT_EQ(r["values"]["GameState"], "MainMenu");
  EXPECT_EQ(r["log"]["errors"], 0) << r["log"].dump(2);
}

TEST(StartupChain, StillLoadingBeforeTheLastLoaderFinishes) {
  // The three loaders take 1 s together; at 0.5 s the start-up scene is still the only one.
  json r = runHeadless("early", 0.5);
  EXPECT_EQ(r["openScenes"], json::array({"Startup"}));
}

TEST(StartupChain, SeededRunsReportTheSame) {
  json a = runHeadless("a", 3);
  json b = runHeadless("b", 3);
  for (const char* k : {"openScenes", "values", "channels", "frames", "time"}) EXPECT_EQ(a[k], b[k]) << k;
}

}  // namespace
