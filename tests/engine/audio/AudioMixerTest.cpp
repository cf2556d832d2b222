/*
 * Checks the conversion between decibels and linear gain, then the mixer's named parameters, which
 * are set and read in decibels while masterGain and backgroundGain return the linear result. Every
 * test that needs a mixer builds its own, so no volume carries over. The log tally is shared
 * outside the mixer, which is why warnings are compared with a count taken beforehand.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"

namespace dl {
namespace {

TEST(AudioMixer, DecibelsToLinear) {
  struct Case { float dB, linear; } cases[] = {
      {0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-40.0f, 0.01f}, {-79.9f, 1.0116e-4f},
      {-80.0f, 0.0f}, {-100.0f, 0.0f}, {NAN, 0.0f}, {6.0f, 1.0f},  // boosts are capped at full level
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dB);
    // The tolerance scales with the expected value, 0.0005 for 0.5, and the added 1e-9 leaves a
    // little room where 0 is expected.
    EXPECT_NEAR(dbToLinear(c.dB), c.linear, c.linear * 1e-3f + 1e-9f);
  }
  EXPECT_EQ(dbToLinear(-80.0f), 0.0f);  // exact silence, not merely quiet
}

TEST(AudioMixer, LinearToDecibels) {
  struct Case { float linear, dB; } cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {1e-4f, -80.0f}, {0.0f, -80.0f}, {-1.0f, -80.0f}};
  for (const auto& c : cases) EXPECT_NEAR(linearToDb(c.linear), c.dB, 1e-3f) << c.linear;
}

TEST(AudioMixer, ExposedParametersStoreClampedDecibels) {
  AudioMixer m;
  float v = 1;
  ASSERT_TRUE(m.getFloat("Volume", &v));
  EXPECT_EQ(v, 0.0f);
  EXPECT_TRUE(m.setFloat("BackgroundVolume", -6.0206f));
  EXPECT_NEAR(m.backgroundGain(), 0.5f, 1e-4f);
  EXPECT_EQ(m.masterGain(), 1.0f);
  m.setFloat("Volume", -200.0f);
  m.getFloat("Volume", &v);
  EXPECT_EQ(v, -80.0f);
  EXPECT_EQ(m.masterGain(), 0.0f);
  // The stored value stops at 20 dB.
  m.setFloat("Volume", 40.0f);
  m.getFloat("Volume", &v);
  EXPECT_EQ(v, 20.0f);
  EXPECT_FALSE(m.setFloat("Volume", NAN));
  m.getFloat("Volume", &v);
  EXPECT_EQ(v, 20.0f);
}

TEST(AudioMixer, UnknownParameterIsLoggedOnceAndIgnored) {
  AudioMixer m;
  int before = log::tally().warnings;
  float v = 123;
  EXPECT_FALSE(m.setFloat("MusicVolume", -3));
  EXPECT_FALSE(m.getFloat("MusicVolume", &v));
  EXPECT_FALSE(m.setFloat("MusicVolume", -4));
  // A failed read leaves the caller's variable untouched.
  EXPECT_EQ(v, 123);
  EXPECT_EQ(log::tally().warnings, before + 1);
  EXPECT_NE(log::tally().lastWarnings.back().find("MusicVolume"), std::string::npos);
}

}  // namespace
}  // namespace dl
