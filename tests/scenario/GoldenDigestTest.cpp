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
    {1, "56259cfcc42072f9"},
    {2, "d10e6482119fffd2"},
    {3, "10262410035fa905"},
    {4, "8c1d52fff8075858"},  // the split boss
    {5, "c19a466ee8379977"},  // the snake boss
    {6, "20dbc375ebcd342c"},  // the dash boss
    {7, "7383ba17b96516e0"},  // the seeking boss
    {8, "2601a108271dd5dc"},  // the octopus boss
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
