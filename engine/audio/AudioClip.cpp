/*
 * Keeps a sound's samples and turns them into mixer chunks when a voice asks for a pitch. chunk()
 * looks the pitch step up in the map; on a miss it resamples the samples, wraps them as a WAV
 * image and has the mixer load it. adoptChunk() fills step 100 from outside, so pitch 1 then skips
 * that path. The clip owns its chunks and frees them in releaseChunks().
 */
#include "engine/audio/AudioClip.h"


#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace dl {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
  if (samples_.size() % 2) samples_.pop_back();  // keep whole stereo frames
}

AudioClip::~AudioClip() { releaseChunks(); }

float AudioClip::durationSeconds() const { return float(frameCount()) / float(kAudioSampleRate); }

int AudioClip::pitchStep(float pitch) {
  // The negated test also sends NaN to 0.1, so the step stays within 10 to 300.
  if (!(pitch > 0.1f)) pitch = 0.1f;
  if (pitch > 3.0f) pitch = 3.0f;
  return int(std::lround(pitch * 100.0f));
}

// Chunks exist only once the mixer is loaded: a clip of the null device never loads it.
void AudioClip::releaseChunks() {
  if (chunks_.empty()) return;
  const MixerLibrary* mix = mixerLibrary();
  for (auto& [step, c] : chunks_)
    if (c && mix) mix->FreeChunk(c);
  chunks_.clear();
}

void AudioClip::adoptChunk(Mix_Chunk* original) {
  if (auto it = chunks_.find(100); it != chunks_.end() && it->second) mixerLibrary()->FreeChunk(it->second);
  chunks_[100] = original;
}

Mix_Chunk* AudioClip::chunk(float pitch) {
  int step = pitchStep(pitch);
  if (auto it = chunks_.find(step); it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  const MixerLibrary* mix = mixerLibrary();
  if (!samples_.empty() && mix) {
    std::vector<uint8_t> wav = encodeWav(step == 100 ? samples_ : resampleForPitch(samples_, float(step) / 100.0f));
    // SDL_mixer converts the image to the device's own format.
    c = mix->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!c) log::warn("Audio: cannot prepare clip \"{}\": {}", name_, Mix_GetError());
  }
  chunks_[step] = c;  // a failure is remembered too, so it is reported once
  return c;
}

std::vector<int16_t> resampleForPitch(const std::vector<int16_t>& samples, float pitch) {
  size_t frames = samples.size() / 2;
  if (frames == 0 || !(pitch > 0)) return samples;
  auto outFrames = size_t(double(frames) / pitch);
  std::vector<int16_t> out(outFrames * 2);
  for (size_t i = 0; i < outFrames; ++i) {
    double pos = double(i) * pitch;
    auto a = size_t(pos);
    // The last frame has no successor and blends with itself: 4 frames at pitch 0.5 give 8, and i
    // = 7 reads position 3.5 with a = 3 and b = 3.
    size_t b = std::min(a + 1, frames - 1);
    double t = pos - double(a);
    for (int ch = 0; ch < 2; ++ch)
      out[2 * i + ch] = int16_t(std::lround(samples[2 * a + ch] * (1 - t) + samples[2 * b + ch] * t));
  }
  return out;
}

}  // namespace dl
