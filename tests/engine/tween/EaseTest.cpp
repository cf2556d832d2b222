/*
 * Checks the easing curves, which turn an elapsed time and a duration into a progress value,
 * usually from 0 to 1. A table pins single points of many curves, and loops over the enum check
 * the ends and the names. The remaining tests cover overshoot, flashing and odd input. The loops
 * cast plain integers to Ease, so they depend on the enum having no gaps and on the flash curves
 * standing after InOutBounce.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dl {
namespace {

// The table is evaluated with a duration of 1, so t is both the time and the fraction of the way.
struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class EaseAtKnownPoints : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseAtKnownPoints, MatchesTheCurve) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(evaluateEase(c.ease, c.t, 1.0f), c.expected, 1e-4f) << easeName(c.ease) << " at " << c.t;
}

// Worked points: InOutQuad at 0.25 is 2 * 0.25² = 0.125, and InOutCubic at 0.75 is 1 - 4 * 0.25³ =
// 0.9375. InBounce mirrors OutBounce, so at 0.5 the two add up to 1: 0.234375 + 0.765625.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseAtKnownPoints,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InSine, 1.0f, 1.0f},
                      EaseCase{Ease::OutSine, 0.5f, 0.70710678f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
                      EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::InQuint, 0.5f, 0.03125f},
                      EaseCase{Ease::OutQuint, 0.5f, 0.96875f}, EaseCase{Ease::InExpo, 0.0f, 0.0f},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutExpo, 1.0f, 1.0f},
                      EaseCase{Ease::InOutExpo, 0.5f, 0.5f}, EaseCase{Ease::InCirc, 1.0f, 1.0f},
                      EaseCase{Ease::OutCirc, 0.5f, 0.8660254f}, EaseCase{Ease::InOutCirc, 0.5f, 0.5f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::InOutBack, 0.5f, 0.5f},
                      EaseCase{Ease::OutBounce, 1.0f, 1.0f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::InOutBounce, 0.5f, 0.5f},
                      EaseCase{Ease::OutElastic, 1.0f, 1.0f}, EaseCase{Ease::InElastic, 0.0f, 0.0f}));

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Stops before the flash curves, because those can end at 0.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(evaluateEase(e, 0, 2.0f), 0.0f, 1e-3f) << easeName(e);
    EXPECT_FLOAT_EQ(evaluateEase(e, 2.0f, 2.0f), 1.0f) << easeName(e);
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  float backPeak = 0, elasticPeak = 0;
  for (int i = 0; i <= 100; ++i) {
    backPeak = std::max(backPeak, evaluateEase(Ease::OutBack, i / 100.0f, 1.0f));
    elasticPeak = std::max(elasticPeak, evaluateEase(Ease::OutElastic, i / 100.0f, 1.0f));
  }
  EXPECT_GT(backPeak, 1.05f);
  EXPECT_GT(elasticPeak, 1.05f);
  // A bigger overshoot goes further.
  EXPECT_GT(evaluateEase(Ease::OutBack, 0.6f, 1.0f, 4.0f), evaluateEase(Ease::OutBack, 0.6f, 1.0f));
}

TEST(Ease, FlashCountsFlashesAndEndsByParity) {
  // Three flashes: up at 1/3, down at 2/3, up again at the end.
  EXPECT_NEAR(evaluateEase(Ease::Flash, 1.0f / 3, 1.0f, 3, 0), 1.0f, 1e-4f);
  // The fourth argument is the number of flashes, each a one-way trip between 0 and 1. An odd
  // count therefore ends at 1 and an even one at 0.
  EXPECT_NEAR(evaluateEase(Ease::Flash, 2.0f / 3, 1.0f, 3, 0), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::Flash, 1.0f, 1.0f, 3, 0), 1.0f);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutFlash, 1.0f, 1.0f, 4, 0), 0.0f);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::OutFlash, 0.0f, 1.0f, 4, 0), 0.0f);
  // A positive period weakens the later flashes.
  float even = evaluateEase(Ease::Flash, 5.0f / 6, 1.0f, 6, 0);
  // At 5/6 of six flashes the fifth has just ended, which is a peak, so any weakening shows
  // clearly.
  float weakened = evaluateEase(Ease::Flash, 5.0f / 6, 1.0f, 6, 1);
  EXPECT_LT(weakened, even);
}

TEST(Ease, ScalesWithDurationAndToleratesBadInput) {
  // 1 second of 2 is half way: 1 - 0.5² = 0.75.
  EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 1.0f, 2.0f), 0.75f);
  // A zero duration counts as finished, NaN as not begun, and a time past the end stays at the end
  // value.
  EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 5.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, NAN, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 3.0f, 1.0f), 1.0f);
}

TEST(Ease, NamesRoundTrip) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(easeFromName(easeName(e)), e);
  }
  // An unknown name gives an empty optional, not some default curve.
  EXPECT_FALSE(easeFromName("OutQaud").has_value());
}

}  // namespace
}  // namespace dl
