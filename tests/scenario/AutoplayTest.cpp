// The autoplayer on the real round scene, headless: it draws dashes and launches them through the
// scripted finger only, a seeded run reports the same thing twice, and its aim prefers the dash whose
// broken line crosses the most enemies.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tools/autoplay/DashAim.h"
#include "tests/scenario/HeadlessRun.h"

namespace {
using nlohmann::json;

json autoplay(const std::string& tag, uint64_t seed, double seconds) {
  dl::app::Options o;
  o.seed = seed;
  o.hasSeed = true;
  o.seconds = seconds;
  o.scene = "Round";
  o.autoplay = true;
  return dl::test::runHeadless("autoplay-" + tag, o);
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

// World 1's waves put enough enemies up at once, and the bot aims well enough, that a few seeded
// rounds see a chain strike three ("+1 DASH"); each round reports its best combo and how it ended.
TEST(Autoplay, AFewSeededRoundsOfTheFirstWorldStrikeThreeInOneChain) {
  int bestOfAll = 0;
  for (uint64_t seed = 1; seed <= 6 && bestOfAll < 3; ++seed) {
    dl::app::Options o;
    o.seed = seed;
    o.hasSeed = true;
    o.seconds = 80;
    o.scene = "Round";
    o.autoplay = true;
    o.autoplayRounds = 1;
    o.world = 1;
    json r = dl::test::runHeadless("combo-" + std::to_string(seed), o);
    ASSERT_TRUE(r.contains("autoplay"));
    const json& rounds = r["autoplay"]["rounds"];
    ASSERT_EQ(rounds.size(), 1u) << r["autoplay"].dump();
    EXPECT_TRUE(rounds[0]["ending"] == "clock" || rounds[0]["ending"] == "lives") << rounds[0].dump();
    // World 1 is won when its clock runs out with a score and its kill goal (20) met; lost otherwise.
    bool won = rounds[0]["ending"] == "clock" && rounds[0]["score"].get<double>() > 0 &&
               rounds[0]["kills"].get<double>() >= 20;
    EXPECT_EQ(rounds[0]["screen"], won ? "Victory" : "GameOver") << rounds[0].dump();
    bestOfAll = std::max(bestOfAll, rounds[0]["bestCombo"].get<int>());
  }
  EXPECT_GE(bestOfAll, 3);
}

// A world without walls: the dash is the straight drag.
void straight(dl::Vec2 from, dl::Vec2 dir, std::vector<dl::Vec2>& line) { line = {from, from + dir}; }

TEST(Autoplay, AimPrefersTheDashThroughMostEnemies) {
  // Two enemies in a row to the right, one alone above: the bot goes right, through both.
  dl::autoplay::AimInput in;
  in.start = {0, 0};
  in.maxLength = 6;
  in.targets = {{2, 0}, {4, 0.2f}, {0, 3}};
  in.randomCandidates = 0;
  dl::Random rng(3);
  dl::Vec2 d = dl::autoplay::chooseDash(in, rng, straight);
  EXPECT_GT(d.x, 3.5f);
  EXPECT_NEAR(d.y, 0.0f, 0.5f);
  EXPECT_LT(dl::autoplay::distanceToLine({{0, 0}, d}, {4, 0.2f}), in.hitRadius);
}

TEST(Autoplay, AimTakesTheFirstDashThatSetsUpASecondStrike) {
  // Alone above, one enemy near; to the right one with another just above its far side: striking the
  // right one first leaves a second strike within the stamina left, the near one leaves none.
  dl::autoplay::AimInput in;
  in.start = {0, 0};
  in.maxLength = 6;
  in.targets = {{0, 2}, {3, 0}, {4, 2.5f}};
  in.randomCandidates = 0;
  dl::Random rng(3);
  int hits = 0;
  dl::Vec2 d = dl::autoplay::chooseDash(in, rng, straight, &hits);
  EXPECT_NEAR(d.x, 4, 0.3f) << "toward the pair, not the nearer single";
  EXPECT_NEAR(d.y, 0, 0.3f);
  EXPECT_EQ(hits, 2);
  in.lookAhead = 0;
  d = dl::autoplay::chooseDash(in, rng, straight);
  EXPECT_NEAR(d.x, 0, 0.3f) << "without looking ahead the shorter single strike wins";
}

}  // namespace
