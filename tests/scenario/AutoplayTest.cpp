// The autoplayer on the real round scene, headless: it draws dashes and launches them through the
// scripted finger only, a seeded run reports the same thing twice, and its aim prefers the dash whose
// broken line crosses the most enemies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tools/autoplay/DashAim.h"
#include "tools/runner/Game.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

json autoplay(const std::string& tag, uint64_t seed, double seconds) {
  fs::path dir = fs::temp_directory_path() / ("dashline-autoplay-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  dl::app::Options o;
  o.headless = true;
  o.seed = seed;
  o.hasSeed = true;
  o.seconds = seconds;
  o.scene = "Round";
  o.autoplay = true;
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
  json r = in ? json::parse(in, nullptr, false) : json();
  fs::remove_all(dir);
  return r;
}

TEST(Autoplay, CommitsDashesAndLaunchesThroughTheFinger) {
  json r = autoplay("play", 5, 12);
  ASSERT_TRUE(r.contains("autoplay")) << r.dump();
  const json& a = r["autoplay"];
  EXPECT_GE(a["dashesDrawn"].get<int>(), 1);
  EXPECT_GE(a["launches"].get<int>(), 1);
  EXPECT_GE(a["roundsStarted"].get<int>(), 1);
  EXPECT_LE(a["dashesDrawn"].get<int>() + a["dashesRejected"].get<int>(), a["dragsStarted"].get<int>());
}

TEST(Autoplay, SeededRunReportsTheSameTwice) {
  json first = autoplay("a", 21, 8);
  json second = autoplay("b", 21, 8);
  ASSERT_TRUE(first.contains("autoplay"));
  EXPECT_EQ(first.dump(), second.dump());
}

TEST(Autoplay, AimPrefersTheDashThroughMostEnemies) {
  // Two enemies in a row to the right, one alone above: the bot goes right, through both.
  dl::autoplay::AimInput in;
  in.start = {0, 0};
  in.maxLength = 6;
  in.targets = {{2, 0}, {4, 0.2f}, {0, 3}};
  in.randomCandidates = 0;
  dl::Random rng(3);
  auto straight = [](dl::Vec2 dir, std::vector<dl::Vec2>& line) { line = {{0, 0}, dir}; };
  dl::Vec2 d = dl::autoplay::chooseDash(in, rng, straight);
  EXPECT_GT(d.x, 3.5f);
  EXPECT_NEAR(d.y, 0.0f, 0.5f);
  EXPECT_LT(dl::autoplay::distanceToLine({{0, 0}, d}, {4, 0.2f}), in.hitRadius);
}

}  // namespace
