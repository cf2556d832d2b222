#pragma once
// A sound: interleaved stereo 16-bit samples at 44100 Hz (what the null device "plays" and what pitched
// copies are made from), plus, on a real device, SDL_mixer chunks made on demand: the original and one
// resampled copy per pitch step of 1 %, cached for the clip's life. Clips are made by AudioDevice, from
// files or from samples; the engine has no sounds of its own.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/wav/WavImage.h"

struct Mix_Chunk;

namespace dl {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<int16_t> samples);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  size_t frameCount() const { return samples_.size() / 2; }
  float durationSeconds() const;

  // Pitch steps: round(pitch * 100), pitch clamped to [0.1, 3].
  static int pitchStep(float pitch);

 private:
  friend class AudioDevice;
  // The chunk for a pitch (made on first use); null when it cannot be made. Real device only.
  Mix_Chunk* chunk(float pitch);
  void adoptChunk(Mix_Chunk* original);  // a chunk loaded from a file, used for pitch 1
  void releaseChunks();                  // before the device closes

  std::string name_;
  std::vector<int16_t> samples_;
  std::map<int, Mix_Chunk*> chunks_;
};

// Linear-interpolation resampling that plays `samples` `pitch` times faster (and higher).
std::vector<int16_t> resampleForPitch(const std::vector<int16_t>& samples, float pitch);

}  // namespace dl
