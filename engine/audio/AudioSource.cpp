/*
 * Drives one main voice and a list of one-shot voices on the device, holding them by id, with 0
 * for no main voice. Finished one-shots leave the list when the next one starts, so isPlaying asks
 * the device about the ids it holds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace dl {

void AudioSource::play() {
  if (main_) device_->stopVoice(main_);
  // Cleared before the clip check, so a play without a clip leaves no stale id behind.
  main_ = 0;
  if (!clip_) {
    log::warn("AudioSource: play without a clip");
    return;
  }
  main_ = device_->startVoice(clip_, volume_, pitch_, loop_, bus_);
}

void AudioSource::play(std::shared_ptr<AudioClip> clip) {
  clip_ = std::move(clip);
  play();
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    log::warn("AudioSource: playOneShot without a clip");
    return;
  }
  prune();
  // A negative or NaN scale becomes 0. It is kept beside the id for setVolume: volume 0.5 and
  // scale 0.4 give gain 0.2.
  float scale = volumeScale > 0 ? volumeScale : 0.0f;
  if (AudioDevice::VoiceId id = device_->startVoice(clip, volume_ * scale, pitch_, false, bus_))
    oneShots_.push_back({id, scale});
}

void AudioSource::stop() {
  if (main_) device_->stopVoice(main_);
  main_ = 0;
  for (const auto& s : oneShots_) device_->stopVoice(s.id);
  oneShots_.clear();
}

void AudioSource::prune() {
  std::erase_if(oneShots_, [&](const OneShot& s) { return !device_->isVoicePlaying(s.id); });
}

bool AudioSource::isPlaying() const {
  if (main_ && device_->isVoicePlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return device_->isVoicePlaying(s.id); });
}

void AudioSource::setVolume(float v) {
  volume_ = v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
  if (main_) device_->setVoiceGain(main_, volume_);
  for (const auto& s : oneShots_) device_->setVoiceGain(s.id, volume_ * s.scale);
}

void AudioSource::setPitch(float p) { pitch_ = float(AudioClip::pitchStep(p)) / 100.0f; }

}  // namespace dl
