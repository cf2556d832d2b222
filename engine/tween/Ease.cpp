/*
 * Computes easing curves as plain functions of normalised time, and maps curve names to enum
 * values and back. evaluateEase divides time by duration, settles both ends first, then picks the
 * formula; the helpers above it therefore get a t from 0 up to but not including 1. The flash
 * curves call evaluateEase again to shape each single flash. No state is kept, so calls may come
 * in any order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace dl {
namespace {

constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float ipow(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}
float inPow(float t, int n) { return ipow(t, n); }
float outPow(float t, int n) { return 1.0f - ipow(1.0f - t, n); }
// The halves meet at 0.5: for n = 3 the first gives 4 * 0.125 and the second 1 - 1 * 0.5.
float inOutPow(float t, int n) {
  if (t < 0.5f) return ipow(2.0f, n - 1) * ipow(t, n);
  return 1.0f - ipow(2.0f - 2.0f * t, n) * 0.5f;
}

// Four parabolas that touch 1 where they join. As k equals d * d, the first arc reaches 1 at t =
// 1/2.75; the next dips to 0.75 at 1.5/2.75 and is back at 1 at 2/2.75, since k * (0.5/2.75)^2 =
// 0.25.
float outBounce(float t) {
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return k * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return k * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return k * t * t + 0.9375f; }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

// Elastic curves work in seconds so the period keeps its meaning whatever the duration.
float elasticPhaseShift(float& amplitude, float period) {
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    return period / 4.0f;
  }
  return period / kTwoPi * std::asin(1.0f / amplitude);
}

float inElastic(float t, float d, float a, float p) {
  if (p == 0) p = d * 0.3f;
  float s = elasticPhaseShift(a, p);
  t -= 1.0f;
  return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t * d - s) * kTwoPi / p));
}

float outElastic(float t, float d, float a, float p) {
  if (p == 0) p = d * 0.3f;
  float s = elasticPhaseShift(a, p);
  return a * std::pow(2.0f, -10.0f * t) * std::sin((t * d - s) * kTwoPi / p) + 1.0f;
}

float inOutElastic(float t, float d, float a, float p) {
  // t spans -1..1 below, so t * d covers twice the duration; both branches give 0.5 at the middle.
  if (p == 0) p = d * 0.45f;
  float s = elasticPhaseShift(a, p);
  t = t * 2.0f - 1.0f;
  float wave = std::sin((t * d - s) * kTwoPi / p);
  if (t < 0) return -0.5f * a * std::pow(2.0f, 10.0f * t) * wave;
  return 0.5f * a * std::pow(2.0f, -10.0f * t) * wave + 1.0f;
}

// Flashes: the value runs 0 -> 1 -> 0 -> ... once per flash, each flash shaped by `shape`. The period weights
// the swings around the straight line from start to end, so both ends stay exact.
float flash(float t, float flashes, float period, Ease shape) {
  int n = static_cast<int>(std::lround(flashes));
  if (n < 1) n = 1;
  float s = t * static_cast<float>(n);
  int k = static_cast<int>(std::floor(s));
  // Rounding can bring s up to n; without the clamp an extra flash would begin.
  if (k >= n) k = n - 1;
  float u = s - static_cast<float>(k);
  float shaped = evaluateEase(shape, u, 1.0f);
  bool rising = (k % 2) == 0;
  float tri = rising ? shaped : 1.0f - shaped;
  float finalValue = (n % 2) == 1 ? 1.0f : 0.0f;
  float line = finalValue * t;
  period = period < -1.0f ? -1.0f : (period > 1.0f ? 1.0f : period);
  // Period 1 fades the weight from 1 to 0, and -1 raises it from 0 to 1. With two flashes, period
  // 1 and t = 0.5, tri is 1 and line is 0, so the result is 0.5.
  float weight = period >= 0 ? 1.0f - period * t : 1.0f + period * (1.0f - t);
  return line + (tri - line) * weight;
}

}  // namespace

float evaluateEase(Ease ease, float time, float duration, float a, float p) {
  // Written as a negation so that a NaN duration also returns here, before the division.
  if (!(duration > 0)) return 1.0f;
  float t = time / duration;
  if (!(t > 0)) t = 0;  // also catches NaN
  // Handled ahead of the formulas because some only come near 1: OutExpo would stop at 1 - 2^-10,
  // about 0.999.
  if (t >= 1) {
    // Every curve ends on 1 except an even number of flashes, which ends back on the start.
    if (ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash) {
      // Must round as flash() does, or the value would jump on the last step. The default 1.70158
      // rounds to 2 flashes and ends on 0.
      int n = static_cast<int>(std::lround(a));
      return (n < 1 || n % 2 == 1) ? 1.0f : 0.0f;
    }
    return 1.0f;
  }
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return inPow(t, 2);
    case Ease::OutQuad: return outPow(t, 2);
    case Ease::InOutQuad: return inOutPow(t, 2);
    case Ease::InCubic: return inPow(t, 3);
    case Ease::OutCubic: return outPow(t, 3);
    case Ease::InOutCubic: return inOutPow(t, 3);
    case Ease::InQuart: return inPow(t, 4);
    case Ease::OutQuart: return outPow(t, 4);
    case Ease::InOutQuart: return inOutPow(t, 4);
    case Ease::InQuint: return inPow(t, 5);
    case Ease::OutQuint: return outPow(t, 5);
    case Ease::InOutQuint: return inOutPow(t, 5);
    // The power alone would give 2^-10 at t = 0, a small jump at the start.
    case Ease::InExpo: return t == 0 ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0) return 0;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 0.5f * (2.0f - std::pow(2.0f, -20.0f * t + 10.0f));
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      return 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
    case Ease::InElastic: return t == 0 ? 0.0f : inElastic(t, duration, a, p);
    case Ease::OutElastic: return t == 0 ? 0.0f : outElastic(t, duration, a, p);
    case Ease::InOutElastic: return t == 0 ? 0.0f : inOutElastic(t, duration, a, p);
    // Negative while t < a / (a + 1), about 0.63 for the default overshoot; this is the pull back
    // before the move.
    case Ease::InBack: return t * t * ((a + 1.0f) * t - a);
    case Ease::OutBack: { float u = t - 1.0f; return u * u * ((a + 1.0f) * u + a) + 1.0f; }
    case Ease::InOutBack: {
      float s = a * 1.525f;
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      u -= 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1.0f - outBounce(1.0f - 2.0f * t)) : 0.5f * outBounce(2.0f * t - 1.0f) + 0.5f;
    case Ease::Flash: return flash(t, a, p, Ease::Linear);
    case Ease::InFlash: return flash(t, a, p, Ease::InQuad);
    case Ease::OutFlash: return flash(t, a, p, Ease::OutQuad);
    case Ease::InOutFlash: return flash(t, a, p, Ease::InOutQuad);
  }
  // Reached only by a value outside the enum, which then acts as Linear.
  return t;
}

namespace {
// Indexed by the enum's value, so the order must be that of Ease.
constexpr std::array<std::string_view, 35> kEaseNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};
// Catches a changed number of eases as long as InOutFlash stays last, but not two swapped names.
static_assert(kEaseNames.size() == static_cast<size_t>(Ease::InOutFlash) + 1);
}  // namespace

std::string_view easeName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < kEaseNames.size() ? kEaseNames[i] : std::string_view{"Linear"};
}

// The match is exact and case-sensitive; an unknown name gives nullopt, so the caller picks the
// fallback.
std::optional<Ease> easeFromName(std::string_view name) {
  for (size_t i = 0; i < kEaseNames.size(); ++i)
    if (kEaseNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace dl
