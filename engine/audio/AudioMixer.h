#pragma once
// The mixer's exposed parameters, in decibels: "Volume" scales every sound, "BackgroundVolume" scales
// the music bus on top of that. Values are clamped to [-80, +20] dB like a studio fader. As a linear
// gain, -80 dB and below is exact silence, and anything above 0 dB plays at full level (1.0): the
// output stage cannot amplify, so boosts are accepted but have no audible effect.
#include <string>
#include <string_view>
#include <unordered_set>

namespace dl {

constexpr float kSilenceDb = -80.0f;
constexpr float kMaxDb = 20.0f;

// 10^(dB/20), with dB <= -80 (or NaN) giving 0 and the result capped at 1.
float dbToLinear(float dB);
// 20*log10(linear), with linear <= 1e-4 (or NaN) giving -80.
float linearToDb(float linear);

class AudioMixer {
 public:
  static constexpr const char* kVolume = "Volume";
  static constexpr const char* kBackgroundVolume = "BackgroundVolume";

  // Sets an exposed parameter; an unknown name or a NaN value is logged (once per name) and ignored.
  bool setFloat(std::string_view name, float dB);
  // Reads an exposed parameter into *dB; false (logged once per name) for an unknown name.
  bool getFloat(std::string_view name, float* dB) const;
  bool hasParameter(std::string_view name) const;

  float masterGain() const { return dbToLinear(volumeDb_); }
  float backgroundGain() const { return dbToLinear(backgroundDb_); }

 private:
  float* slot(std::string_view name);
  bool warnUnknown(std::string_view name) const;

  float volumeDb_ = 0.0f;
  float backgroundDb_ = 0.0f;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace dl
