/*
 * Loads clips and plays them as voices, either through SDL_mixer or on a null device that only
 * counts down playing time. open() picks between the two and sets real_, which the other methods
 * branch on. startVoice() turns a clip into a voice; on a real device the voice also takes a mixer
 * channel, and channelOwner_ records which voice holds it. Music is one such voice on channel 0,
 * with a fade factor of its own. update() has to run regularly: it advances fades and the null
 * device's clock, drops finished voices and sends the current gains to the mixer.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace dl {
namespace fs = std::filesystem;

namespace {
// The mixer, loaded when the real device opened (every caller runs only on a real device).
const MixerLibrary& mix() { return *mixerLibrary(); }

// Converts any PCM layout SDL understands into our stereo 16-bit 44100 Hz samples.
std::optional<std::vector<int16_t>> toCanonical(const Uint8* buf, Uint32 len, SDL_AudioFormat fmt, int channels, int rate) {
  if (!buf || len == 0) return std::vector<int16_t>{};
  SDL_AudioCVT cvt;
  // SDL returns 0 when the layout already matches and 1 when a conversion is needed; in the first
  // case the bytes are copied through unchanged.
  int rc = SDL_BuildAudioCVT(&cvt, fmt, Uint8(channels), rate, AUDIO_S16SYS, kAudioChannels, kAudioSampleRate);
  if (rc < 0) return std::nullopt;
  // SDL converts in place and the data may grow on the way, so the buffer gets len_mult times the
  // input size.
  std::vector<Uint8> work(size_t(len) * size_t(std::max(1, cvt.len_mult)));
  std::memcpy(work.data(), buf, len);
  size_t outBytes = len;
  if (rc == 1) {
    cvt.buf = work.data();
    cvt.len = int(len);
    if (SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
    outBytes = size_t(cvt.len_cvt);
  }
  // One stereo frame is 4 bytes and 2 samples. Dividing first drops a partial frame: 10 bytes give
  // 2 frames, so 4 samples.
  std::vector<int16_t> out(outBytes / 4 * 2);
  if (!out.empty()) std::memcpy(out.data(), work.data(), out.size() * 2);  // less than one frame: no samples
  return out;
}

int toMixVolume(float gain) {
  // NaN fails this test as well and becomes silence. A gain of 0.5 maps to 64 of SDL_mixer's 128.
  if (!(gain > 0)) return 0;
  return std::min(MIX_MAX_VOLUME, int(std::lround(gain * MIX_MAX_VOLUME)));
}

float sanitizeGain(float g) { return g > 0 ? (g < 1 ? g : 1.0f) : 0.0f; }

bool pathExists(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::exists(p, ec);
}

// Whether SDL's own driver probe can find an output: a sound server's socket or an ALSA playback
// device. Without either, that probe ends in ALSA, which prints a screen of errors to stderr.
bool anyAudioOutput() {
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    if (pathExists(fs::path(run) / "pulse" / "native") || pathExists(fs::path(run) / "pipewire-0")) return true;
  }
  if (pathExists("/run/pulse/native") || pathExists("/var/run/pulse/native")) return true;
  std::error_code ec;
  for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    // ALSA names playback nodes like pcmC0D0p; capture nodes end in c and do not count as an
    // output.
    if (n.rfind("pcmC", 0) == 0 && n.back() == 'p') return true;
  }
  return false;
}
}  // namespace


AudioDevice::~AudioDevice() {
  close();
}

// Returns true only when a real mixer device was opened. Each false return still leaves open_ set,
// so clips and voices keep working on the null device. A step that fails undoes the ones before
// it, and sdlAudioInited_ tells close() whether the SDL subsystem is still to be shut down.
bool AudioDevice::open(bool headless) {
  close();
  open_ = true;
  real_ = false;
  if (headless) {
    log::info("Audio: headless run; using the null audio device");
    return false;
  }
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  // A driver named in SDL_AUDIODRIVER takes precedence over the dummy output, even when no output
  // was found.
  const bool quietDummy = (!chosen || !*chosen) && !anyAudioOutput();
  if (quietDummy) {
    // The hint has to be set before SDL_InitSubSystem, which chooses the driver.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    log::info("Audio: no sound card or sound server here; playing to SDL's silent \"dummy\" output");
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warn("Audio: cannot start SDL audio ({}); using the null audio device", SDL_GetError());
    return false;
  }
  sdlAudioInited_ = true;
  if (!mixerLibrary()) {
    log::warn("Audio: using the null audio device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInited_ = false;
    return false;
  }
  mix().Init(MIX_INIT_OGG);  // optional: .wav works without it
  if (mix().OpenAudio(kAudioSampleRate, AUDIO_S16SYS, kAudioChannels, 1024) != 0) {
    log::warn("Audio: cannot open the audio device ({}); using the null audio device", Mix_GetError());
    mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInited_ = false;
    return false;
  }
  mix().AllocateChannels(kChannels);
  mix().ReserveChannels(1);
  real_ = true;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  mix().QuerySpec(&freq, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!quietDummy) log::info("Audio: opened the \"{}\" device at {} Hz, {} channels", driver ? driver : "?", freq, channels);
  return true;
}

// Ends playback but keeps clips_, so after a later open() a clip with samples can build its chunks
// again. Does nothing if the device is not open.
void AudioDevice::close() {
  if (!open_) return;
  voices_.clear();
  std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
  musicVoice_ = 0;
  fading_ = false;
  musicFade_ = 0;
  music_.reset();
  if (real_) {
    mix().HaltChannel(-1);
    // Chunks must be freed while the mixer is still open. madeClips_ also reaches clips that a
    // newer one of the same name pushed out of clips_ but that someone else still holds.
    for (auto& w : madeClips_)
      if (auto c = w.lock()) c->releaseChunks();
    mix().CloseAudio();
    mix().Quit();
  }
  if (sdlAudioInited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sdlAudioInited_ = false;
  open_ = real_ = false;
}

void AudioDevice::warnOnce(const std::string& tag, const std::string& message) const {
  if (warned_.insert(tag).second) log::warn("{}", message);
}

// ---- clips ----

std::shared_ptr<AudioClip> AudioDevice::addClip(const std::string& name, std::vector<int16_t> samples) {
  auto c = std::make_shared<AudioClip>(name, std::move(samples));
  clips_[name] = c;
  std::erase_if(madeClips_, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
  madeClips_.push_back(c);
  return c;
}

std::shared_ptr<AudioClip> AudioDevice::loadClip(const std::string& name, const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  if (ext == ".wav") {
    // Decoded from a checked image in memory: the decoder never sees a header the file cannot back.
    std::vector<uint8_t> image;
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size > kMaxClipFileBytes) {
      log::error("Audio: cannot load \"{}\": {}", file.string(), ec ? ec.message() : "larger than 64 MB");
      return nullptr;
    }
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
      image.resize(size);
      // The second resize cuts the image to the bytes actually read. If the file cannot be opened
      // the image stays empty and goes to the check in loadWavImage() like that.
      image.resize(std::fread(image.data(), 1, image.size(), f));
      std::fclose(f);
    }
    return loadWavImage(name, image, file.string());
  }
  if (real_) {
    Mix_Chunk* chunk = mix().LoadWAV(file.c_str());
    if (!chunk) {
      log::error("Audio: cannot load \"{}\": {}", file.string(), Mix_GetError());
      return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    mix().QuerySpec(&freq, &format, &channels);
    // The mixer has already converted the chunk to the device format, so the samples are converted
    // back from that format. If this fails the clip has no samples, yet the adopted chunk still
    // plays at pitch 1; other pitch steps have nothing to resample.
    auto samples = toCanonical(chunk->abuf, chunk->alen, format, channels, freq);
    auto c = addClip(name, samples ? std::move(*samples) : std::vector<int16_t>{});
    c->adoptChunk(chunk);
    return c;
  }
  log::info("Audio: \"{}\" is decoded only on a real audio device; the null device keeps it silent and empty",
            file.string());
  return addClip(name, {});
}

std::shared_ptr<AudioClip> AudioDevice::loadWavImage(const std::string& name, const std::vector<uint8_t>& image,
                                                     const std::string& source) {
  std::string why;
  if (!checkWavImage(image.data(), image.size(), why)) {
    log::error("Audio: cannot load \"{}\": {}", source, why);
    return nullptr;
  }
  // The stream only points into image, which therefore has to stay alive until the load below
  // returns. The argument 1 in either load call makes SDL close the stream, on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(image.data(), int(image.size()));
  if (real_) {
    Mix_Chunk* chunk = mix().LoadWAV_RW(rw, 1);
    if (!chunk) {
      log::error("Audio: cannot load \"{}\": {}", source, Mix_GetError());
      return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    mix().QuerySpec(&freq, &format, &channels);
    auto samples = toCanonical(chunk->abuf, chunk->alen, format, channels, freq);
    auto c = addClip(name, samples ? std::move(*samples) : std::vector<int16_t>{});
    c->adoptChunk(chunk);
    return c;
  }
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
    log::error("Audio: cannot load \"{}\": {}", source, SDL_GetError());
    return nullptr;
  }
  auto samples = toCanonical(buf, len, spec.format, spec.channels, spec.freq);
  SDL_FreeWAV(buf);
  if (!samples) {
    log::error("Audio: cannot convert \"{}\": {}", source, SDL_GetError());
    return nullptr;
  }
  return addClip(name, std::move(*samples));
}

// Returns a clip already registered, or else tries the clip folder and registers what it loads. A
// .wav file is tried before .ogg, and one that fails to load still lets the .ogg have its turn.
// Misses are not remembered: a later call looks on disk again, but the warning appears once per
// name.
std::shared_ptr<AudioClip> AudioDevice::clip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  // Clip names are plain file names; anything that could leave the folder is not one.
  bool plain = !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
  if (plain && !clipFolder_.empty()) {
    for (const char* ext : {".wav", ".ogg"}) {
      fs::path file = clipFolder_ / (std::string(name) + ext);
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) continue;
      if (auto c = loadClip(std::string(name), file)) return c;
    }
  }
  warnOnce("clip:" + std::string(name), "Audio: no clip named \"" + std::string(name) + "\"" +
                                            (clipFolder_.empty() ? std::string() : " in " + clipFolder_.string()));
  return nullptr;
}

std::vector<std::string> AudioDevice::clipNames() const {
  std::vector<std::string> out;
  for (const auto& [n, c] : clips_) out.push_back(n);
  return out;
}

// ---- voices ----

AudioDevice::Voice* AudioDevice::find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}
const AudioDevice::Voice* AudioDevice::find(VoiceId id) const { return const_cast<AudioDevice*>(this)->find(id); }

// A channel number alone does not prove that a voice still sounds, since the channel may have
// passed to a newer voice; the owner entry must match too. On the null device a loop lasts until
// it is stopped, unless its clip is empty.
bool AudioDevice::alive(const Voice& v) const {
  if (real_) return v.channel >= 0 && channelOwner_[size_t(v.channel)] == v.id && mix().Playing(v.channel);
  return v.loop ? v.clip->frameCount() > 0 : v.remaining > 0;
}

// Factors multiply: voice gain 0.5, master 0.8, background 0.5 and fade 0.5 give 0.1. The fade
// applies only to the voice started by playMusic(), while the background gain applies to anything
// on the Music bus.
float AudioDevice::effectiveGain(const Voice& v) const {
  float g = v.gain * mixer_.masterGain();
  if (v.bus == AudioBus::Music) g *= mixer_.backgroundGain();
  if (v.id == musicVoice_) g *= musicFade_;
  return g;
}

void AudioDevice::applyGain(const Voice& v) const {
  if (real_ && v.channel >= 0) mix().Volume(v.channel, toMixVolume(effectiveGain(v)));
}

// Erasing moves the remaining voices, so a Voice pointer from find() must not be kept across this
// call.
void AudioDevice::prune() {
  std::erase_if(voices_, [&](const Voice& v) { return !alive(v); });
}

int AudioDevice::freeChannel() {
  // Channel 0 is left out because it belongs to the music.
  for (int ch = 1; ch < kChannels; ++ch)
    if (!mix().Playing(ch)) return ch;
  // All busy: the oldest effect gives way.
  for (auto& v : voices_) {
    if (v.channel > 0) {
      int ch = v.channel;
      mix().HaltChannel(ch);
      return ch;
    }
  }
  return -1;
}

// Returns 0 when nothing was started, so 0 serves as "no voice" elsewhere. A play is counted only
// after the start has succeeded.
AudioDevice::VoiceId AudioDevice::startVoice(std::shared_ptr<AudioClip> clip, float gain, float pitch, bool loop, AudioBus bus) {
  if (!open_ || !clip) return 0;
  prune();
  Voice v;
  v.id = nextVoice_++;
  v.clip = std::move(clip);
  v.gain = sanitizeGain(gain);
  // The pitch is rounded to the step that the chunk cache uses, so 1.234 plays as 1.23 on both
  // kinds of device.
  v.pitch = float(AudioClip::pitchStep(pitch)) / 100.0f;
  v.loop = loop;
  v.bus = bus;
  if (real_) {
    Mix_Chunk* chunk = v.clip->chunk(v.pitch);
    if (!chunk) {
      warnOnce("chunk:" + v.clip->name(), "Audio: clip \"" + v.clip->name() + "\" has no playable data");
      return 0;
    }
    bool isMusic = startingMusic_;
    int ch = isMusic ? 0 : freeChannel();
    if (ch < 0) return 0;
    v.channel = ch;
    channelOwner_[size_t(ch)] = v.id;
    // Set before applyGain(), which recognises the music voice by this id; otherwise a fade-in
    // would begin at full volume.
    if (isMusic) musicVoice_ = v.id;
    applyGain(v);  // before it starts, so no burst at the old channel volume
    if (mix().PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
      log::warn("Audio: cannot play \"{}\": {}", v.clip->name(), Mix_GetError());
      channelOwner_[size_t(ch)] = 0;
      if (isMusic) musicVoice_ = 0;
      return 0;
    }
  } else {
    // Real seconds of playback: a 2 second clip at pitch 2 lasts 1 second.
    v.remaining = double(v.clip->durationSeconds()) / v.pitch;
    if (voices_.size() >= size_t(kChannels)) voices_.erase(voices_.begin());
  }
  ++playCounts_[v.clip->name()];
  voices_.push_back(v);
  return v.id;
}

void AudioDevice::stopVoice(VoiceId id) {
  Voice* v = find(id);
  if (!v) return;
  // Without the owner check, a stale id could halt a newer voice that has since taken the channel.
  if (real_ && v->channel >= 0 && channelOwner_[size_t(v->channel)] == id) {
    mix().HaltChannel(v->channel);
    channelOwner_[size_t(v->channel)] = 0;
  }
  std::erase_if(voices_, [&](const Voice& x) { return x.id == id; });
}

bool AudioDevice::isVoicePlaying(VoiceId id) const {
  const Voice* v = find(id);
  return v && alive(*v);
}

void AudioDevice::setVoiceGain(VoiceId id, float gain) {
  if (Voice* v = find(id)) {
    v->gain = sanitizeGain(gain);
    applyGain(*v);
  }
}

int AudioDevice::playingVoiceCount() const {
  return int(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return alive(v); }));
}

std::vector<std::string> AudioDevice::soundingMusic() const {
  std::vector<std::string> out;
  for (const auto& v : voices_)
    if (v.bus == AudioBus::Music && alive(v)) out.push_back(v.clip->name());
  return out;
}

// ---- music ----

void AudioDevice::playMusic(std::shared_ptr<AudioClip> clip, float fadeInSeconds) {
  if (!clip) {
    log::warn("Audio: playMusic without a clip");
    return;
  }
  if (!(fadeInSeconds > 0)) fadeInSeconds = 0;
  if (clip == music_ && isMusicPlaying()) {
    // The same track keeps playing without a restart and fades from its present level. Called
    // during a fade-out at 0.4, it rises from 0.4 to 1, and clearing stopAfterFade_ below cancels
    // the pending stop.
    fadeFrom_ = musicFade_;
  } else {
    // Has to come first, because stopMusic() resets music_ and musicFade_, which are set next. The
    // fade level in turn must be ready before startVoice() applies the first volume.
    stopMusic();
    music_ = clip;
    musicFade_ = fadeFrom_ = fadeInSeconds > 0 ? 0.0f : 1.0f;
    startingMusic_ = true;  // the voice takes the reserved music channel
    musicVoice_ = startVoice(clip, 1.0f, 1.0f, true, AudioBus::Music);
    startingMusic_ = false;
  }
  fadeTo_ = 1.0f;
  fadeDuration_ = fadeInSeconds;
  fadeElapsed_ = 0;
  fading_ = fadeInSeconds > 0;
  stopAfterFade_ = false;
  if (!fading_) musicFade_ = 1.0f;
  if (const Voice* v = find(musicVoice_)) applyGain(*v);
}

void AudioDevice::fadeOutMusic(float seconds) {
  if (!music_) return;
  if (!(seconds > 0)) {
    stopMusic();
    return;
  }
  // Starts from the current level, so fading out in the middle of a fade-in causes no jump. The
  // music itself is stopped by update() once the fade has run out.
  fadeFrom_ = musicFade_;
  fadeTo_ = 0.0f;
  fadeDuration_ = seconds;
  fadeElapsed_ = 0;
  fading_ = true;
  stopAfterFade_ = true;
}

void AudioDevice::stopMusic() {
  if (musicVoice_) stopVoice(musicVoice_);
  musicVoice_ = 0;
  music_.reset();
  musicFade_ = 0;
  fading_ = stopAfterFade_ = false;
}

bool AudioDevice::isMusicPlaying() const { return music_ && musicVoice_ && isVoicePlaying(musicVoice_); }

float AudioDevice::musicGain() const { return musicFade_ * mixer_.backgroundGain() * mixer_.masterGain(); }

void AudioDevice::update(float unscaledDt) {
  // Zero, negative, NaN and infinite steps count as no time passing, so they cannot disturb the
  // fade or the countdown.
  double dt = (unscaledDt > 0 && unscaledDt < std::numeric_limits<float>::infinity()) ? unscaledDt : 0.0;
  if (fading_) {
    fadeElapsed_ += float(dt);
    float t = fadeDuration_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
    // Linear in time: from 0.4 to 1 over 2 seconds, after 0.5 seconds t is 0.25 and the level is
    // 0.55.
    musicFade_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1.0f) {
      fading_ = false;
      if (stopAfterFade_) stopMusic();
    }
  }
  if (!real_)
    for (auto& v : voices_)
      if (!v.loop) v.remaining -= dt;
  prune();
  // Gains are sent again on each update, which is how a fade step or a changed mixer level reaches
  // voices that are already playing.
  for (const auto& v : voices_) applyGain(v);
}

}  // namespace dl
