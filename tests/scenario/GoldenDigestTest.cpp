// Golden digests: one seeded autoplayed round of each world, pinned by the report's digest (frames,
// values, channel calls, the autoplayer's record). A change of gameplay changes a digest; when the
// change is meant, update the pinned values:
//   build/bin/test_scenario --gtest_filter='GoldenDigest.*'   # prints "world N: digest <new>"; paste it below
#include <gtest/gtest.h>

#include "tests/scenario/HeadlessRun.h"

namespace {

struct World {
  int id;
  const char* digest;
};
constexpr World kGolden[] = {
    {1, "f78afd3a133fb12b"},
    {2, "cad30c40b5808cae"},
    {3, "b6e2d41a05160428"},
    {4, "264bb9b858995ba3"},  // the split boss
    {5, "390d97233fdbd5fd"},  // the snake boss
    {6, "c8b0697c61d955b0"},  // the dash boss
    {7, "32b7dce79fa50bec"},  // the seeking boss
    {8, "b3acf99da592d59a"},  // the octopus boss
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
    ASSERT_TRUE(r.contains("digest")) << r.dump(1);
    // The run played the world asked for, and played a whole round.
    EXPECT_EQ(r["values"]["SelectedCreatureID"], w.id);
    ASSERT_TRUE(r.contains("autoplay"));
    EXPECT_EQ(r["autoplay"]["rounds"].size(), 1u) << r["autoplay"].dump();
    std::string digest = r["digest"].get<std::string>();
    std::printf("world %d: digest %s\n", w.id, digest.c_str());
    EXPECT_EQ(digest, w.digest) << "gameplay of world " << w.id << " changed; if meant, pin the new digest";
  }
}

}  // namespace
