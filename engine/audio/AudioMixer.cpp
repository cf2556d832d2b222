/*
 * Keeps two levels in decibels, clamped as they are set, and turns them into linear gains on
 * request. Setting and reading share one warning path, so an unknown name is logged once whichever
 * call meets it first.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Log.h"

namespace dl {

float dbToLinear(float dB) {
  // The negated test also sends NaN to silence, since NaN fails every comparison; -20 dB passes
  // and gives 0.1.
  if (!(dB > kSilenceDb)) return 0.0f;
  float v = std::pow(10.0f, dB / 20.0f);
  return v > 1.0f ? 1.0f : v;
}

float linearToDb(float linear) {
  if (!(linear > 1e-4f)) return kSilenceDb;
  return 20.0f * std::log10(linear);
}

float* AudioMixer::slot(std::string_view name) {
  if (name == kVolume) return &volumeDb_;
  if (name == kBackgroundVolume) return &backgroundDb_;
  return nullptr;
}

bool AudioMixer::hasParameter(std::string_view name) const { return name == kVolume || name == kBackgroundVolume; }

bool AudioMixer::warnUnknown(std::string_view name) const {
  if (warned_.insert(std::string(name)).second) log::warn("Audio mixer: no exposed parameter named \"{}\"", name);
  return false;
}

bool AudioMixer::setFloat(std::string_view name, float dB) {
  float* p = slot(name);
  if (!p) return warnUnknown(name);
  // NaN would slip through the clamp below, where both comparisons are false, and be stored.
  if (std::isnan(dB)) {
    log::warn("Audio mixer: \"{}\" set to NaN; ignored", name);
    return false;
  }
  *p = dB < kSilenceDb ? kSilenceDb : (dB > kMaxDb ? kMaxDb : dB);
  return true;
}

bool AudioMixer::getFloat(std::string_view name, float* dB) const {
  if (!hasParameter(name)) return warnUnknown(name);
  if (dB) *dB = name == kVolume ? volumeDb_ : backgroundDb_;
  return true;
}

}  // namespace dl
