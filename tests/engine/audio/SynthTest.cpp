#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace dl {
namespace {

int peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p;
}

TEST(Synth, BuiltInSoundsAreAudibleUnclippedAndDistinct) {
  std::vector<std::vector<int16_t>> all;
  for (const std::string& name : synth::builtInNames()) {
    SCOPED_TRACE(name);
    std::vector<int16_t> s = synth::byName(name);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.size() % 2, 0u);  // whole stereo frames
    double seconds = double(s.size() / 2) / synth::kSampleRate;
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, name == "music" ? 12.0 : 1.0);
    EXPECT_GT(peak(s), 8000);    // clearly audible
    EXPECT_LT(peak(s), 32000);   // headroom: nothing hits full scale
    for (const auto& other : all) EXPECT_NE(s, other);
    all.push_back(std::move(s));
  }
  EXPECT_TRUE(synth::byName("nope").empty());
  EXPECT_EQ(synth::dash(), synth::dash());  // deterministic
}

TEST(Synth, OneShotsStartAndEndSilentMusicLoopsSmoothly) {
  for (const char* name : {"dash", "hit", "crash", "coin", "click"}) {
    std::vector<int16_t> s = synth::byName(name);
    EXPECT_EQ(s.front(), 0) << name;
    EXPECT_EQ(s.back(), 0) << name;
  }
  std::vector<int16_t> m = synth::music();
  size_t n = m.size();
  // The last frame runs straight on into the first: no jump at the loop point.
  EXPECT_LT(std::abs(int(m[0]) - int(m[n - 2])), 2000);
  EXPECT_LT(std::abs(int(m[1]) - int(m[n - 1])), 2000);
  bool stereo = false;  // the arpeggio is panned, so the channels differ
  for (size_t i = 0; i < n && !stereo; i += 2) stereo = m[i] != m[i + 1];
  EXPECT_TRUE(stereo);
}

}  // namespace
}  // namespace dl
