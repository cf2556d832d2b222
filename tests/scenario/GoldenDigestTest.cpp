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
    {1, "d3e65153909e963d"},
    {2, "db7b75e04aac7541"},
    {3, "06e400fb395b1481"},
    {4, "95efe7196390e130"},  // the split boss
    {5, "0fd54df176b3543b"},  // the snake boss
    {6, "eb9f7861f5165262"},  // the dash boss
    {7, "18a366b4066e2831"},  // the seeking boss
    {8, "524e764890c0432c"},  // the octopus boss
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
