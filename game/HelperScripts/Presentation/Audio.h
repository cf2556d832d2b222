#pragma once
// Sound through the engine's mixer: the persisted master switch, background music that fades in and out,
// sound-effect one-shots described by small audio data assets (also on a paused screen), click sounds
// for the buttons of a scene and one-shots with pitch variation. Fades move the mixer's exposed
// parameters ("Volume", "BackgroundVolume", decibels) in unscaled time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Asset.h"
#include "engine/ui/Button.h"

namespace dl {

class PlayerPrefIntVariable;
class PlayerPrefFloatVariable;

// A speaker on an entity: plays `clip` (a clip name of the audio device) and one-shots. Music routes to
// the music bus ("BackgroundVolume"). Without an audio device it is silent (logged once).
class AudioEmitter : public Component {
 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  std::string output = "Effects";  // mixer group: "Effects" or "Music"
  bool ignoreListenerPause = false;  // effects that must sound on a paused screen

  void Play();
  void Stop();
  // Plays `clip` once beside whatever else sounds; it rings out even when the entity goes.
  void PlayOnce();
  void playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
  bool isPlaying() const;
  void setPitch(float p);
  void setOutput(const std::string& bus);
  AudioSource* source();  // nullptr without a device

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  std::unique_ptr<AudioSource> source_;
};

class AbstractAudioHolder : public Asset {
 public:
  virtual bool IsValid() const = 0;
  virtual std::shared_ptr<AudioClip> GetAudioClip() const = 0;
  virtual float GetVolume() const = 0;
};

class SingleAudioHolder : public AbstractAudioHolder {
 public:
  std::string clip;  // clip name on the audio device ("click", "coin", or a file's name)
  float volume = 1;
  bool IsValid() const override { return !clip.empty(); }
  std::shared_ptr<AudioClip> GetAudioClip() const override;
  float GetVolume() const override { return volume; }
};

class SoundMixer : public Component {
 public:
  AudioMixer* masterMixer = nullptr;  // run time; default: the audio device's mixer
  PlayerPrefIntVariable* masterState = nullptr;  // 1 = sound on
  PlayerPrefFloatVariable* volumeLevel = nullptr;  // the player's master level, linear 0..1 (unset: 1)
  float fadeTime = 0.4f;

  void UpdateMixer();
  // Fades an exposed parameter to a linear level (clamped to [1e-4, 1]) over `duration` seconds of
  // unscaled time; a duration of 0 sets nothing and calls onDone at once.
  static Routine StartFade(AudioMixer* audioMixer, std::string exposedParam, float duration, float targetVolume,
                           std::function<void()> onDone = {});
  static AudioMixer* defaultMixer();

 protected:
  void onStart() override;
  void onDestroy() override {
    sub_.reset();
    levelSub_.reset();
  }

 private:
  Subscription sub_, levelSub_;
  RoutineHandle fade_;
  bool applied_ = false;
};

class BackgroundMusic : public Component {
 public:
  AudioMixer* mixer = nullptr;  // run time; default: the device's mixer
  PlayerPrefFloatVariable* musicLevel = nullptr;  // the player's music level, linear 0..1 (unset: 1)
  float fadeTime = 0.4f;
  void OnLevelChanged();

 protected:
  void onCreate() override;
  void onDestroy() override { levelSub_.reset(); }

 private:
  float level() const;
  RoutineHandle fade_;
  Subscription levelSub_;
  bool leaving_ = false;
};

class SoundEffectPlayer : public Component {
 public:
  Handle<AudioEmitter> source;
  void PlayEffect(AbstractAudioHolder* clip);

 protected:
  void onCreate() override;
};

class ButtonSoundEffectController : public Component {
 public:
  std::vector<Handle<Button>> buttons;  // run time: the buttons that got a click sound
  AbstractAudioHolder* buttonClip = nullptr;
  std::vector<Handle<Button>> excludedButtons;
  std::string audioMixer = "Effects";

 protected:
  void onCreate() override;

 private:
  SubscriptionBag subs_;
};

class RandomSoundEffectController : public Component {
 public:
  std::vector<AbstractAudioHolder*> audioClips;
  float randomOffset = 0.2f;
  Handle<AudioEmitter> source;

 protected:
  void onCreate() override;
};

}  // namespace dl
