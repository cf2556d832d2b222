/*
 * Plays named clips through audio sources and fades mixer volumes. A sound effect travels from a
 * holder, which finds its clip by name on the audio device, to an AudioEmitter, which creates its
 * source at first need; with no device open the sound is skipped. Volume changes run through the
 * coroutine StartFade, used by SoundMixer for one mixer parameter and by BackgroundMusic for
 * another. Each of the two stops its previous fade before starting the next, since both would
 * write the same parameter every frame.
 */
#include "game/HelperScripts/Presentation/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"

namespace dl {

// ---------------------------------------------------------------- AudioEmitter

AudioSource* AudioEmitter::source() {
  // Created on first use and then kept. While no device is open each call tries again, so an
  // emitter can start sounding once there is one; the static flag limits the log to one line for
  // all emitters.
  if (source_) return source_.get();
  AudioDevice* dev = Engine::current().findSystem<AudioDevice>();
  if (!dev) {
    static bool warned = false;
    if (!warned) log::info("Audio: no audio device open; sounds are skipped");
    warned = true;
    return nullptr;
  }
  // The bus name must match "Music" exactly; any other text, the empty one included, means the
  // effects bus.
  source_ = std::make_unique<AudioSource>(*dev, output == "Music" ? AudioBus::Music : AudioBus::Effects);
  source_->setVolume(volume);
  source_->setPitch(pitch);
  source_->setLoop(loop);
  return source_.get();
}

void AudioEmitter::onCreate() {
  if (playOnAwake) Play();
}

void AudioEmitter::Play() {
  AudioSource* s = source();
  AudioDevice* dev = Engine::current().findSystem<AudioDevice>();
  if (!s || !dev || clip.empty()) return;
  auto c = dev->clip(clip);
  if (!c) {
    log::warn("Audio: no clip named '{}' ({})", clip, entityName());
    return;
  }
  // Applied again on each Play, so a change of the loop field since the source was made takes
  // effect.
  s->setLoop(loop);
  s->play(c);
}
void AudioEmitter::Stop() {
  // Uses source_ and not source(), so stopping an emitter that has not sounded yet does not create
  // a source.
  if (source_) source_->stop();
}
void AudioEmitter::PlayOnce() {
  AudioDevice* dev = Engine::current().findSystem<AudioDevice>();
  if (!dev || clip.empty()) return;
  // An unknown clip name is skipped without a warning, because playOneShot returns on a null clip.
  playOneShot(dev->clip(clip), 1);
}
void AudioEmitter::onDestroy() {
  // Has to come before the reset, as the call needs the source.
  if (source_) source_->releaseOneShots();
  source_.reset();
}
void AudioEmitter::playOneShot(const std::shared_ptr<AudioClip>& c, float scale) {
  if (!c) return;
  if (AudioSource* s = source()) s->playOneShot(c, scale);
}
bool AudioEmitter::isPlaying() const { return source_ && source_->isPlaying(); }
void AudioEmitter::setPitch(float p) {
  // The field is kept up to date even without a source, because source() reads it when it creates
  // one.
  pitch = p;
  if (source_) source_->setPitch(p);
}
void AudioEmitter::setOutput(const std::string& bus) {
  output = bus;
  if (source_) source_->setBus(bus == "Music" ? AudioBus::Music : AudioBus::Effects);
}

// ---------------------------------------------------------------- holders

std::shared_ptr<AudioClip> SingleAudioHolder::GetAudioClip() const {
  AudioDevice* dev = Engine::current().findSystem<AudioDevice>();
  return dev && !clip.empty() ? dev->clip(clip) : nullptr;
}

// ---------------------------------------------------------------- fades

AudioMixer* SoundMixer::defaultMixer() {
  AudioDevice* dev = Engine::current().findSystem<AudioDevice>();
  return dev ? &dev->mixer() : nullptr;
}

// The fade is linear in amplitude, not in decibels: from 0 dB (1.0) towards 0 it passes 0.5, about
// -6 dB, at half time. The parameter's name is taken by value so that the coroutine owns it
// between frames; the mixer is a bare pointer and must outlive the fade.
Routine SoundMixer::StartFade(AudioMixer* mixer, std::string param, float duration, float targetVolume,
                              std::function<void()> onDone) {
  if (!mixer) {
    log::warn("Audio fade of '{}': no mixer", param);
    co_return;
  }
  float elapsed = 0;
  float dB = 0;
  mixer->getFloat(param, &dB);
  // The start is the level the mixer has now, so a fade that replaces a running one goes on from
  // there without a jump. For example, -20 dB reads as 0.1.
  const float from = std::pow(10.0f, dB / 20.0f);
  // Silence is 1e-4, which is -80 dB, because the logarithm of 0 has no finite value.
  const float to = std::clamp(targetVolume, 1e-4f, 1.0f);
  while (elapsed < duration) {
    Engine* e = Engine::currentOrNull();
    // Unscaled time lets a fade go on while the time scale is 0.
    elapsed += e ? e->time().unscaledDeltaTime : 0;
    // Capped at 1, so the last step lands on the target however long the frame was.
    float t = clamp01(elapsed / duration);
    float level = from + (to - from) * t;
    mixer->setFloat(param, 20.0f * std::log10(std::max(level, 1e-4f)));
    co_await NextFrame{};
  }
  if (onDone) onDone();
}

void SoundMixer::onStart() {
  if (volumeLevel) {
    Handle<SoundMixer> self(this);
    levelSub_ = volumeLevel->OnValueChanged.add([self] {
      if (auto* s = self.get()) s->UpdateMixer();
    });
  }
  if (masterState) {
    Handle<SoundMixer> self(this);
    sub_ = masterState->OnValueChangedCallbacks.add([self] {
      if (auto* s = self.get()) s->UpdateMixer();
    });
  } else {
    log::warn("SoundMixer on '{}': no masterState value", entityName());
  }
  // Called once by hand after subscribing, since the callbacks report later changes only.
  UpdateMixer();
}

void SoundMixer::UpdateMixer() {
  AudioMixer* m = masterMixer ? masterMixer : defaultMixer();
  float level = volumeLevel ? std::clamp(volumeLevel->LatestValue(), 0.0f, 1.0f) : 1.0f;
  // Only the state 1 counts as on. With a level of 0.8 the target is 0.8 in state 1 and 0 in any
  // other state or without a masterState.
  float target = masterState && masterState->LatestValue() == 1 ? level : 0.0f;
  // Returns before applied_ is touched, so a call while inactive does not use up the immediate
  // first setting.
  if (!isActiveAndEnabled()) return;
  stopRoutine(fade_);  // the newest switch wins
  if (!applied_) {
    // The saved setting holds from the first frame: a muted game must not blip at start-up.
    applied_ = true;
    if (m) m->setFloat(AudioMixer::kVolume, linearToDb(std::max(target, 1e-4f)));
    return;
  }
  fade_ = startRoutine(StartFade(m, AudioMixer::kVolume, fadeTime, target));
}

float BackgroundMusic::level() const {
  return musicLevel ? std::clamp(musicLevel->LatestValue(), 0.0f, 1.0f) : 1.0f;
}

// Fades from the parameter's present value to the wanted level, and again whenever that level
// changes.
void BackgroundMusic::onCreate() {
  fade_ = startRoutine(SoundMixer::StartFade(mixer ? mixer : SoundMixer::defaultMixer(), AudioMixer::kBackgroundVolume, fadeTime, level()));
  if (musicLevel) {
    Handle<BackgroundMusic> self(this);
    levelSub_ = musicLevel->OnValueChanged.add([self] {
      auto* m = self.get();
      // Once the music is leaving, a level change must not stop the fade-out, because the entity's
      // removal hangs on that fade reaching its end.
      if (!m || m->leaving_) return;
      m->stopRoutine(m->fade_);
      m->fade_ = m->startRoutine(SoundMixer::StartFade(m->mixer ? m->mixer : SoundMixer::defaultMixer(),
                                                       AudioMixer::kBackgroundVolume, m->fadeTime, m->level()));
    });
  }
}

// The first call wins; a repeated one would restart the fade-out. The entity is destroyed by the
// fade's onDone, through a handle because it may be gone by then.
void BackgroundMusic::OnLevelChanged() {
  if (leaving_) return;
  leaving_ = true;
  stopRoutine(fade_);
  Handle<Entity> self(&entity());
  fade_ = startRoutine(SoundMixer::StartFade(mixer ? mixer : SoundMixer::defaultMixer(), AudioMixer::kBackgroundVolume, fadeTime, 0,
                                             [self] {
                                               if (auto* e = self.get()) e->destroy();
                                             }));
}

// ---------------------------------------------------------------- effects

void SoundEffectPlayer::onCreate() {
  if (!source.get()) source.reset(getComponent<AudioEmitter>());
  if (auto* s = source.get()) s->ignoreListenerPause = true;
}

void SoundEffectPlayer::PlayEffect(AbstractAudioHolder* clip) {
  AudioEmitter* s = source.get();
  if (!s || !s->isActiveAndEnabled()) return;
  Engine* eng = Engine::currentOrNull();
  // Only a scale of exactly 0 counts as paused, so slow motion is left alone. The scale is 1 just
  // while the sound is started, and no frame passes in between. A return added before the last
  // line would leave the game running.
  const bool paused = eng && eng->time().timeScale == 0;
  if (paused) eng->setTimeScale(1);
  if (clip && clip->IsValid()) s->playOneShot(clip->GetAudioClip(), clip->GetVolume());
  if (paused) eng->setTimeScale(0);
}

void ButtonSoundEffectController::onCreate() {
  // Covers the buttons that exist at this moment; one created later is not wired by this pass.
  for (Button* b : engine().findComponents<Button>()) {
    bool excluded = std::any_of(excludedButtons.begin(), excludedButtons.end(), [b](const Handle<Button>& h) { return h.get() == b; });
    // A button that already sounds (another scene's controller gave it a click) is not given a second one.
    if (excluded || b->entity().getComponent<AudioEmitter>()) continue;
    AudioEmitter* src = b->entity().addComponent<AudioEmitter>();
    src->setOutput(audioMixer);
    buttons.emplace_back(b);
    Handle<AudioEmitter> hs(src);
    // Copied to a local so that the click callback does not need this controller. A later change
    // of buttonClip does not reach buttons already wired, and the holder must outlive the
    // subscriptions.
    AbstractAudioHolder* clip = buttonClip;
    subs_.add(b->clicked.add([hs, clip] {
      auto* s = hs.get();
      if (s && clip && clip->IsValid()) s->playOneShot(clip->GetAudioClip(), clip->GetVolume());
    }));
  }
}

void RandomSoundEffectController::onCreate() {
  if (!source.get()) source.reset(getComponent<AudioEmitter>());
  AudioEmitter* s = source.get();
  if (!s || audioClips.empty()) return;
  // Sound draws from a generator of its own: adding or removing a sound never changes the game's random
  // sequence (a seeded round plays the same with or without it). Seeded from where and when it sounds,
  // so seeded runs stay reproducible.
  Vec3 at = entity().position();
  uint64_t seed = uint64_t(engine().time().frameCount) * 0x9e3779b97f4a7c15ull;
  // The raw bits of x and y are mixed in, so even tiny differences in place change the seed. Two
  // sounds in the same frame at the same x and y draw alike.
  for (float v : {at.x, at.y}) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    seed = (seed ^ bits) * 0x100000001b3ull;
  }
  Random pick(seed, 0x50a4d);
  // A randomOffset of 0.1 gives a pitch between 0.9 and 1.1. Pitch is drawn before the clip, and
  // swapping the two draws would change what a given seed plays.
  s->setPitch(pick.range(1 - randomOffset, 1 + randomOffset));
  AbstractAudioHolder* h = audioClips[static_cast<size_t>(pick.range(0, static_cast<int>(audioClips.size())))];
  if (h && h->IsValid()) s->playOneShot(h->GetAudioClip(), 1);
}

// ---------------------------------------------------------------- registration

DL_REGISTER_TYPE(AudioEmitter, Component) {
  t.field("clip", &AudioEmitter::clip);
  t.field("volume", &AudioEmitter::volume);
  t.field("pitch", &AudioEmitter::pitch);
  t.field("loop", &AudioEmitter::loop);
  t.field("playOnAwake", &AudioEmitter::playOnAwake);
  t.field("output", &AudioEmitter::output);
  t.field("ignoreListenerPause", &AudioEmitter::ignoreListenerPause);
  t.method("Play", &AudioEmitter::Play);
  t.method("Stop", &AudioEmitter::Stop);
  t.method("PlayOnce", &AudioEmitter::PlayOnce);
}
DL_REGISTER_ABSTRACT(AbstractAudioHolder, Asset) {}
DL_REGISTER_TYPE(SingleAudioHolder, AbstractAudioHolder) {
  t.field("clip", &SingleAudioHolder::clip);
  t.field("volume", &SingleAudioHolder::volume);
}
// masterMixer is not described here; while it is null, UpdateMixer uses the device's mixer.
DL_REGISTER_TYPE(SoundMixer, Component) {
  t.field("masterState", &SoundMixer::masterState);
  t.field("volumeLevel", &SoundMixer::volumeLevel);
  t.field("fadeTime", &SoundMixer::fadeTime);
  t.method("UpdateMixer", &SoundMixer::UpdateMixer);
}
DL_REGISTER_TYPE(BackgroundMusic, Component) {
  t.field("musicLevel", &BackgroundMusic::musicLevel);
  t.field("fadeTime", &BackgroundMusic::fadeTime);
  t.method("OnLevelChanged", &BackgroundMusic::OnLevelChanged);
}
DL_REGISTER_TYPE(SoundEffectPlayer, Component) {
  t.field("source", &SoundEffectPlayer::source);
  t.method("PlayEffect", &SoundEffectPlayer::PlayEffect);
}
DL_REGISTER_TYPE(ButtonSoundEffectController, Component) {
  t.field("buttonClip", &ButtonSoundEffectController::buttonClip);
  t.field("excludedButtons", &ButtonSoundEffectController::excludedButtons);
  t.field("audioMixer", &ButtonSoundEffectController::audioMixer);
}
DL_REGISTER_TYPE(RandomSoundEffectController, Component) {
  t.field("audioClips", &RandomSoundEffectController::audioClips);
  t.field("randomOffset", &RandomSoundEffectController::randomOffset);
  t.field("source", &RandomSoundEffectController::source);
}

}  // namespace dl
