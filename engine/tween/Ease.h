#pragma once
// Easing curves. evaluateEase maps an elapsed time inside [0, duration] to the eased fraction of the change
// (0 at the start, 1 at the end; Back and Elastic overshoot, Flash oscillates).
#include <cstdint>
#include <optional>
#include <string_view>

namespace dl {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

// Default overshoot of the Back eases (about 10% past the end); Elastic reads it as its amplitude.
constexpr float kDefaultOvershoot = 1.70158f;

// overshootOrAmplitude: Back = overshoot, Elastic = amplitude, Flash = number of flashes (an odd count ends on
// the end value, an even one back on the start). period: Elastic = oscillation period in seconds (0 = automatic),
// Flash = -1..1 weighting of the flashes (0 even, 1 = they die out towards the end, -1 = they grow towards it).
float evaluateEase(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
                   float period = 0);

// "OutQuad" <-> Ease::OutQuad, for data that names its eases.
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace dl
