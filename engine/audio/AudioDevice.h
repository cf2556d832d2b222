#pragma once
// The audio output: SDL_mixer on a real device, or a null device (headless, or when the device cannot
// be opened) on which everything works and keeps time but nothing is heard. Owns the mixer, the named
// clips, the looping music slot with its fades, and the voices that AudioSource starts.
// Main thread only; the device must outlive the AudioSources that use it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Systems.h"

namespace dl {

enum class AudioBus { Effects, Music };  // Music is scaled by "BackgroundVolume" as well as "Volume"

// One per engine, made by the app's boot (engine.system<AudioDevice>()); engine.findSystem<AudioDevice>()
// is nullptr in runs that never opened one (most tests).
class AudioDevice {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Audio;
  using VoiceId = uint64_t;  // 0 = no voice
  static constexpr int kChannels = 32;  // channel 0 is the music slot

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens SDL_mixer at 44100 Hz stereo; headless, or on failure, runs as the null device (logged
  // either way). Returns true for a real device. On a machine with neither a sound card nor a sound
  // server (and no SDL_AUDIODRIVER chosen) it opens SDL's silent "dummy" output, saying so in one info
  // line, instead of letting the ALSA probe print its errors.
  bool open(bool headless);
  void close();
  bool isOpen() const { return open_; }
  bool isNull() const { return !real_; }

  AudioMixer& mixer() { return mixer_; }
  const AudioMixer& mixer() const { return mixer_; }

  // The folder of named clip files: clip("kill") loads <folder>/kill.wav (or .ogg) on first use, so
  // start-up reads no sound and a run reads only the clips it plays.
  void setClipFolder(const std::filesystem::path& folder) { clipFolder_ = folder; }
  const std::filesystem::path& clipFolder() const { return clipFolder_; }
  // Loads a .wav/.ogg file as a named clip (replacing one of the same name); null (logged) on failure.
  // The null device decodes .wav only; other formats give a clip without samples.
  std::shared_ptr<AudioClip> loadClip(const std::string& name, const std::filesystem::path& file);
  // A WAV file image as a named clip, its header checked against its size first (checkWavImage);
  // `source` names it in messages. null (logged) when refused or undecodable.
  std::shared_ptr<AudioClip> loadWavImage(const std::string& name, const std::vector<uint8_t>& image,
                                          const std::string& source);
  static constexpr uintmax_t kMaxClipFileBytes = 64u << 20;
  // Registers a clip from samples (interleaved stereo 16-bit, 44100 Hz) under a name.
  std::shared_ptr<AudioClip> addClip(const std::string& name, std::vector<int16_t> samples);
  // A named clip (loaded from the clip folder on first use), or null with a warning (once per name).
  std::shared_ptr<AudioClip> clip(std::string_view name);
  std::vector<std::string> clipNames() const;  // the clips made or loaded so far

  // How many times each clip was started as a voice since the device was made (music included): what a
  // run's report lists, so a scripted run shows which sounds a player heard.
  const std::map<std::string, int, std::less<>>& playCounts() const { return playCounts_; }

  // Music: one looping clip on the music bus. playMusic fades in from silence over fadeInSeconds (0 =
  // at once); playing the clip that is already playing just fades it back up. fadeOutMusic fades to
  // silence and then stops (0 = stop now). Fades advance in update().
  void playMusic(std::shared_ptr<AudioClip> clip, float fadeInSeconds = 0.0f);
  void fadeOutMusic(float seconds);
  void stopMusic();
  bool isMusicPlaying() const;
  const std::shared_ptr<AudioClip>& currentMusic() const { return music_; }
  float musicFade() const { return musicFade_; }  // the fade's own gain, 0..1
  float musicGain() const;                         // musicFade x BackgroundVolume x Volume, linear

  // Once per frame with the unscaled frame time: advances fades and null-device playback, applies volumes.
  void update(float unscaledDt);

  // Voices, for AudioSource. gain is the source's linear volume (0..1); the bus gains apply on top.
  VoiceId startVoice(std::shared_ptr<AudioClip> clip, float gain, float pitch, bool loop, AudioBus bus);
  void stopVoice(VoiceId id);
  bool isVoicePlaying(VoiceId id) const;
  void setVoiceGain(VoiceId id, float gain);
  int playingVoiceCount() const;
  // The clips sounding on the music bus now, oldest first.
  std::vector<std::string> soundingMusic() const;

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<AudioClip> clip;
    float gain = 1, pitch = 1;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    int channel = -1;        // real device
    double remaining = 0;    // null device, seconds
  };
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  bool alive(const Voice& v) const;
  float effectiveGain(const Voice& v) const;
  void applyGain(const Voice& v) const;
  int freeChannel();
  void prune();
  void warnOnce(const std::string& tag, const std::string& message) const;

  AudioMixer mixer_;
  bool open_ = false, real_ = false, sdlAudioInited_ = false;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  std::filesystem::path clipFolder_;
  std::map<std::string, int, std::less<>> playCounts_;
  std::vector<std::weak_ptr<AudioClip>> madeClips_;  // every clip that may hold chunks
  std::vector<Voice> voices_;  // oldest first
  VoiceId nextVoice_ = 1;
  std::vector<VoiceId> channelOwner_ = std::vector<VoiceId>(kChannels, 0);

  std::shared_ptr<AudioClip> music_;
  VoiceId musicVoice_ = 0;
  float musicFade_ = 0, fadeFrom_ = 0, fadeTo_ = 0, fadeDuration_ = 0, fadeElapsed_ = 0;
  bool fading_ = false, stopAfterFade_ = false, startingMusic_ = false;
  mutable std::unordered_set<std::string> warned_;
};

// The process-wide device the application opened (null until set).

}  // namespace dl
