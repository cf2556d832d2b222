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
    {1, "72341ace98749ad7"},
    {2, "8a9339090374427d"},
    {3, "2ea9e7688485fe2d"},
    {4, "87bb6da19ff4533e"},  // the split boss
    {5, "fad240213d5ecb55"},  // the snake boss
    {6, "2b97e3603e785c57"},  // the dash boss
    {7, "3ac9cd7f6acdd8f7"},  // the seeking boss
    {8, "a52974de2f642a0d"},  // the octopus boss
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
