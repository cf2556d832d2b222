// Golden digests: one seeded autoplayed round of each world, pinned by a digest of what was played: the
// frame count and the autoplayer's record (every dash drawn and launched, each round's score, kills,
// best combo, lives lost, ending and length to the float). Not the whole report, whose digest also moves
// when a feature adds a saved value or a channel that the round never touches. A change of gameplay
// changes a digest; when the change is meant, update the pinned values:
//   build/bin/test_scenario --gtest_filter='GoldenDigest.*'   # prints "world N: digest <new>"; paste it below
// One pin per world serves every build (optimised, Debug, sanitizers): a seeded run plays the same frames
// whatever the compiler did. A digest that differs between builds is a fault to find, not a second pin.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "tests/scenario/HeadlessRun.h"

namespace {

// FNV-1a of the played record's text (object keys sorted, so the text is stable).
std::string playedDigest(const nlohmann::json& report) {
  const std::string text = nlohmann::json{{"frames", report["frames"]}, {"autoplay", report["autoplay"]}}.dump();
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

struct World {
  int id;
  const char* digest;
};
constexpr World kGolden[] = {
    {1, "96364edcad346f00"},
    {2, "b5ee93ff5ba5a0d5"},
    {3, "ad70e3109ceae7a8"},
    {4, "64b676fbd6d9ec9f"},  // the split boss
    {5, "357c14e83b35d625"},  // the snake boss
    {6, "03320b16ffb1d556"},  // the dash boss
    {7, "080c866a8b628958"},  // the seeking boss
    {8, "c5a897dee114f9db"},  // the octopus boss
};

TEST(GoldenDigest, SeededAutoplayedRoundOfEachWorld) {
  for (const World& w : kGolden) {
    SCOPED_TRACE("world " + std::to_string(w.id));
    dl::app::Options o;
    o.scene = "Round";
    o.autoplay = true;
    o.autoplayRounds = 1;
    o.seconds = 150;  // longer than any world's round
    o.seed = 7;
    o.hasSeed = true;
    o.world = w.id;
    nlohmann::json r = dl::test::runHeadless("golden-" + std::to_string(w.id), o);
    ASSERT_TRUE(r.contains("frames")) << r.dump(1);
    // The run played the world asked for, and played a whole round.
    EXPECT_EQ(r["values"]["SelectedCreatureID"], w.id);
    ASSERT_TRUE(r.contains("autoplay"));
    EXPECT_EQ(r["autoplay"]["rounds"].size(), 1u) << r["autoplay"].dump();
    std::string digest = playedDigest(r);
    std::printf("world %d: digest %s\n", w.id, digest.c_str());
    EXPECT_EQ(digest, w.digest) << "gameplay of world " << w.id << " changed; if meant, pin the new digest";
  }
}

}  // namespace
