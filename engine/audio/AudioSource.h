#pragma once
// A sound emitter, like a speaker on an entity: plays one clip at a time (optionally looping) plus any
// number of fire-and-forget one-shots. Volume (0..1) applies at once, also to sounding one-shots;
// pitch (clamped to 0.1..3, in 1 % steps) and loop apply from the next play. Destroying the source
// stops its sounds. Routed to the effects bus unless set to the music bus.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace dl {

class AudioSource {
 public:
  explicit AudioSource(AudioDevice& device, AudioBus bus = AudioBus::Effects) : device_(&device), bus_(bus) {}
  ~AudioSource() { stop(); }
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }

  // Starts the clip from the beginning (stopping the previous main sound, not the one-shots).
  void play();
  void play(std::shared_ptr<AudioClip> clip);
  // Plays a clip once at volume x volumeScale, alongside whatever else this source plays.
  void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  // Stops the main sound and every one-shot.
  void stop();
  // Lets the sounding one-shots ring out on their own: the source forgets them (a dying enemy's last
  // sound outlives it).
  void releaseOneShots() { oneShots_.clear(); }
  // True while the main sound or any one-shot of this source is sounding.
  bool isPlaying() const;

  float volume() const { return volume_; }
  void setVolume(float v);
  float pitch() const { return pitch_; }
  void setPitch(float p);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  AudioBus bus() const { return bus_; }
  void setBus(AudioBus bus) { bus_ = bus; }

 private:
  struct OneShot {
    AudioDevice::VoiceId id;
    float scale;
  };
  void prune();

  AudioDevice* device_;
  AudioBus bus_;
  std::shared_ptr<AudioClip> clip_;
  AudioDevice::VoiceId main_ = 0;
  std::vector<OneShot> oneShots_;
  float volume_ = 1.0f, pitch_ = 1.0f;
  bool loop_ = false;
};

}  // namespace dl
