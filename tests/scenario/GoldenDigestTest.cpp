// Golden digests: one seeded autoplayed round of each world, pinned by the report's digest (frames,
// values, channel calls, the autoplayer's record). A change of gameplay changes a digest; when the
// change is meant, update the pinned values:
//   build/bin/test_scenario --gtest_filter='GoldenDigest.*'   # prints "world N: digest <new>"; paste it below
// One pin per world serves every build (optimised, Debug, sanitizers): a seeded run plays the same frames
// whatever the compiler did. A digest that differs between builds is a fault to find, not a second pin.
#include <gtest/gtest.h>

#include "tests/scenario/HeadlessRun.h"

namespace {

struct World {
  int id;
  const char* digest;
};
constexpr World kGolden[] = {
    {1, "3bdcb84805ab90a3"},
    {2, "9346240eae247bca"},
    {3, "beffeda7d00ebc6d"},
    {4, "71a4af59880db91f"},  // the split boss
    {5, "e840d1183fc865d3"},  // the snake boss
    {6, "a653a28b6f28c3cf"},  // the dash boss
    {7, "16d17c7db15d8ed9"},  // the seeking boss
    {8, "68cff6b9a90e643c"},  // the octopus boss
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
