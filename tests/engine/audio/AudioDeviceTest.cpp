/*
 * Exercises the audio device, its sources and its clips mostly on the null device, which plays
 * nothing but keeps time through update, so lengths and fades can be checked exactly without
 * waiting. Clips come from WAV bytes built in memory, either added directly or written to a
 * temporary folder and loaded by name. Sources and music belong to a device, whose update moves
 * their clocks. Warnings and errors are compared with counts taken just before, because this
 * fixture does not reset the log's tally. The last test repeats the main path through SDL_mixer.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace dl {
namespace {
namespace fs = std::filesystem;

// Makes interleaved stereo: two samples per frame, with i / 2 giving both channels the same value.
// The peak of 8000 is well inside the 16-bit range. Because of the doubling, a length in frames is
// half the size of the vector.
std::vector<int16_t> tone(double seconds) {
  std::vector<int16_t> s(size_t(seconds * kAudioSampleRate) * 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(8000 * std::sin(double(i / 2) * 0.05));
  return s;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests running at the same time out of each other's
    // folders. Leftovers of an earlier run under the same name are removed before the folder is
    // made.
    dir = fs::temp_directory_path() / ("dl-audio-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a device reads it.
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  fs::path dir;
};

TEST_F(AudioTest, ClipsLoadFromTheFolderOnFirstUseOnly) {
  writeFile("coin.wav", encodeWav(tone(0.1)));
  writeFile("hit.wav", {'R', 'I', 'F', 'F', 1, 2, 3});  // damaged
  writeFile("dash.ogg", {1, 2, 3});                     // not decodable on the null device
  AudioDevice dev;
  // open tells whether a real device was opened, so false is the expected answer for the null
  // device and not a failure: clips and sources work on it.
  EXPECT_FALSE(dev.open(true));
  EXPECT_TRUE(dev.isNull());
  dev.setClipFolder(dir);
  EXPECT_TRUE(dev.clipNames().empty());  // nothing is read before it is asked for
  auto coin = dev.clip("coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->frameCount(), size_t(0.1 * kAudioSampleRate));
  EXPECT_EQ(dev.clip("coin"), coin);  // loaded once
  EXPECT_EQ(dev.clipNames(), std::vector<std::string>{"coin"});

  int errors = log::tally().errors, warnings = log::tally().warnings;
  EXPECT_EQ(dev.clip("hit"), nullptr);
  EXPECT_GT(log::tally().errors, errors);  // the damaged file was reported
  auto dash = dev.clip("dash");            // kept, silent and empty, on the null device
  ASSERT_TRUE(dash);
  EXPECT_EQ(dash->frameCount(), 0u);
  // Counted anew, so that nothing logged for "hit" or "dash" enters the comparison. The loop then
  // makes five lookups with four distinct names, hence four warnings. "../coin" and ".." must not
  // lead out of the clip folder.
  warnings = log::tally().warnings;
  for (const char* bad : {"missing", "missing", "../coin", "", ".."}) EXPECT_EQ(dev.clip(bad), nullptr) << bad;
  EXPECT_EQ(log::tally().warnings, warnings + 4);  // once per name
}

TEST_F(AudioTest, PlaysAreCountedPerClip) {
  AudioDevice dev;
  dev.open(true);
  auto beep = dev.addClip("beep", tone(0.2));
  auto loop = dev.addClip("loop", tone(0.2));
  AudioSource fx(dev), music(dev, AudioBus::Music);
  fx.playOneShot(beep);
  fx.playOneShot(beep);
  music.setLoop(true);
  music.play(loop);
  EXPECT_EQ(dev.playCounts().at("beep"), 2);
  EXPECT_EQ(dev.playCounts().at("loop"), 1);
  // The list covers the music bus only: the beeps on the other source have not ended, as no time
  // has passed, and are not in it.
  EXPECT_EQ(dev.soundingMusic(), std::vector<std::string>{"loop"});
  music.stop();
  EXPECT_TRUE(dev.soundingMusic().empty());
}

// Headers that lie about their sizes are refused before SDL reads them (it would trust them: an empty
// data chunk handed memcpy a null pointer; 0xFFFF0014 claimed data bytes asked for 4 GB).
TEST_F(AudioTest, WavHeadersAreCheckedAgainstTheFileSize) {
  // Stores a value in the little-endian order that WAV uses. The offsets below are those of the
  // plain 44-byte header: 4 holds the file size less 8, 20 the format, 22 the channels, 24 the
  // sample rate, 28 the bytes per second, 32 the block size, 40 the data size.
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i)); };
  const std::vector<uint8_t> good = encodeWav(tone(0.01));
  std::vector<uint8_t> emptyData = encodeWav({});
  std::vector<uint8_t> hugeClaim = encodeWav({1, 2, 3, 4, 5, 6});  // 56 bytes
  put32(hugeClaim, 40, 0xFFFF0014u);
  std::vector<uint8_t> riffTooLong = good;
  put32(riffTooLong, 4, uint32_t(good.size()) + 100);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 60);
  // The outer size is set to match the shortened file, 60 - 8 = 52, so the data chunk's claim is
  // the one thing left wrong and must be caught by its own check.
  put32(truncated, 4, uint32_t(truncated.size() - 8));
  std::vector<uint8_t> oddFormat = good;
  oddFormat[22] = 0;  // no channels
  std::vector<uint8_t> adpcm = good;
  adpcm[20] = 2;
  // One mono frame at 384 kHz: a valid file that converts to less than one output frame.
  std::vector<uint8_t> oneFastFrame = encodeWav({0, 0});
  // Two samples make 44 + 4 = 48 bytes; cutting to 46 leaves one 16-bit sample. The sizes follow
  // from that: 46 - 8 = 38 for the outer one and 2 for the data.
  oneFastFrame.resize(46);
  put32(oneFastFrame, 4, 38);
  oneFastFrame[22] = 1;                     // mono
  put32(oneFastFrame, 24, 384000);          // Hz
  put32(oneFastFrame, 28, 384000 * 2);      // bytes per second
  oneFastFrame[32] = 2;                     // block of one frame
  put32(oneFastFrame, 40, 2);               // data bytes
  struct Case { const char* name; std::vector<uint8_t> bytes; bool accepted; } cases[] = {
      {"oneFastFrame", oneFastFrame, true},
      {"good", good, true},
      {"emptyData", emptyData, false},
      {"hugeClaim", hugeClaim, false},
      {"riffTooLong", riffTooLong, false},
      {"truncatedData", truncated, false},
      {"noChannels", oddFormat, false},
      {"compressedFormat", adpcm, false},
      {"tiny", {'R', 'I', 'F', 'F'}, false},
  };
  // Guards the offsets used above: 44 header bytes and 6 samples of 2 bytes. If encodeWav wrote a
  // longer header, the edits would land in the wrong fields and the rows would test something
  // else.
  ASSERT_EQ(hugeClaim.size(), 56u);
  AudioDevice dev;
  dev.open(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(checkWavImage(c.bytes.data(), c.bytes.size(), why), c.accepted) << why;
    // The reason is filled in exactly when the image is refused. The same bytes then go through
    // loadClip, which has to reach the same verdict from disk.
    EXPECT_EQ(why.empty(), c.accepted);
    writeFile(std::string(c.name) + ".wav", c.bytes);
    auto clip = dev.loadClip(c.name, dir / (std::string(c.name) + ".wav"));
    EXPECT_EQ(clip != nullptr, c.accepted);
  }
}

TEST_F(AudioTest, SourcesKeepTimeOnTheNullDevice) {
  AudioDevice dev;
  dev.open(true);
  auto clip = dev.addClip("beep", tone(0.5));
  AudioSource src(dev);
  src.play(clip);
  EXPECT_TRUE(src.isPlaying());
  dev.update(0.4f);
  EXPECT_TRUE(src.isPlaying());
  dev.update(0.2f);
  EXPECT_FALSE(src.isPlaying());

  src.setPitch(2.0f);  // twice as fast: over in 0.25 s
  // Without an argument, play starts the source's current clip again from the beginning, with the
  // pitch set above still in force.
  src.play();
  dev.update(0.3f);
  EXPECT_FALSE(src.isPlaying());

  src.setLoop(true);
  src.play();
  src.playOneShot(dev.addClip("short", tone(0.1)), 0.5f);
  dev.update(10.0f);
  EXPECT_TRUE(src.isPlaying());
  // A one-shot is a voice of its own beside the source's main one, so for a while two were
  // playing. After 10 s the 0.1 s one-shot is over.
  EXPECT_EQ(dev.playingVoiceCount(), 1);  // the one-shot ended, the loop goes on
  src.stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(dev.playingVoiceCount(), 0);

  AudioSource idle(dev);
  int before = log::tally().warnings;
  idle.play();
  idle.playOneShot(nullptr);
  EXPECT_FALSE(idle.isPlaying());
  // One warning for play on a source that has no clip and one for the null one-shot; neither
  // starts a voice.
  EXPECT_EQ(log::tally().warnings, before + 2);
}

TEST_F(AudioTest, MusicFadesProgressWithUpdates) {
  AudioDevice dev;
  dev.open(true);
  auto music = dev.addClip("music", tone(2.0));
  dev.playMusic(music, 1.0f);
  EXPECT_TRUE(dev.isMusicPlaying());
  EXPECT_EQ(dev.musicFade(), 0.0f);
  struct Step { float dt, fade; } fadeIn[] = {{0.25f, 0.25f}, {0.25f, 0.5f}, {0.6f, 1.0f}, {1.0f, 1.0f}};
  for (const auto& s : fadeIn) {
    dev.update(s.dt);
    EXPECT_NEAR(dev.musicFade(), s.fade, 1e-5f);
  }
  dev.mixer().setFloat("BackgroundVolume", -6.0206f);
  // Mixer values are in decibels: -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5.
  EXPECT_NEAR(dev.musicGain(), 0.5f, 1e-3f);
  dev.mixer().setFloat("Volume", -80.0f);
  // -80 dB counts as silence and gives exactly 0, where the plain formula would give 0.0001. It is
  // set on "Volume", which shows that this level applies to music on top of "BackgroundVolume".
  EXPECT_EQ(dev.musicGain(), 0.0f);
  dev.mixer().setFloat("Volume", 0.0f);

  dev.fadeOutMusic(0.5f);
  dev.update(0.25f);
  EXPECT_NEAR(dev.musicFade(), 0.5f, 1e-5f);
  dev.playMusic(music, 0.5f);  // the same music again: fades back up without restarting
  dev.update(0.25f);
  // A fade starts from the present level and covers the remaining distance in the given time: from
  // 0.5 to 1 in 0.5 s, so after 0.25 s it is halfway, at 0.75. A fade counted from 0 at full rate
  // would already have reached 1.
  EXPECT_NEAR(dev.musicFade(), 0.75f, 1e-5f);
  dev.fadeOutMusic(0.4f);
  dev.update(0.5f);
  EXPECT_FALSE(dev.isMusicPlaying());
  EXPECT_EQ(dev.currentMusic(), nullptr);
  EXPECT_EQ(dev.musicFade(), 0.0f);

  dev.playMusic(music, 0.0f);  // no fade: full level at once
  EXPECT_EQ(dev.musicFade(), 1.0f);
  dev.update(-1.0f);  // a bad frame time changes nothing
  dev.update(NAN);
  EXPECT_EQ(dev.musicFade(), 1.0f);
  dev.fadeOutMusic(0.0f);
  EXPECT_FALSE(dev.isMusicPlaying());
}

TEST(AudioResample, PitchChangesLengthOnly) {
  std::vector<int16_t> s = tone(0.2);
  // The vector's size is twice the frame count, so size / 4 is half the frames: double pitch, half
  // the length. Pitch 0.5 doubles the frames, and pitch 1 returns the samples unchanged.
  EXPECT_EQ(resampleForPitch(s, 2.0f).size() / 2, s.size() / 4);
  EXPECT_EQ(resampleForPitch(s, 0.5f).size() / 2, s.size());
  EXPECT_EQ(resampleForPitch(s, 1.0f), s);
  // A pitch becomes a whole number of hundredths, so close pitches share one step: 1.234 gives
  // 123. Values outside 0.1 to 3.0 are clamped to 10 and 300.
  EXPECT_EQ(AudioClip::pitchStep(1.234f), 123);
  EXPECT_EQ(AudioClip::pitchStep(0.0f), 10);
  EXPECT_EQ(AudioClip::pitchStep(9.0f), 300);
}

// The real SDL_mixer path, on SDL's dummy output driver (no sound card needed).
TEST_F(AudioTest, RealDeviceOnDummyDriver) {
  // Set before open, because SDL reads the variable when it starts its audio.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  writeFile("coin.wav", encodeWav(tone(0.1)));
  AudioDevice dev;
  if (!dev.open(false)) GTEST_SKIP() << "SDL audio unavailable here";
  EXPECT_FALSE(dev.isNull());
  dev.setClipFolder(dir);
  ASSERT_TRUE(dev.clip("coin"));
  EXPECT_EQ(dev.clip("coin")->frameCount(), size_t(0.1 * kAudioSampleRate));
  dev.addClip("dash", tone(0.3));
  dev.addClip("music", tone(1.0));

  AudioSource src(dev);
  src.setLoop(true);
  src.setPitch(1.5f);
  src.play(dev.clip("dash"));
  EXPECT_TRUE(src.isPlaying());
  src.setVolume(0.3f);
  dev.playMusic(dev.clip("music"), 0.5f);
  EXPECT_TRUE(dev.isMusicPlaying());
  dev.update(0.25f);
  EXPECT_NEAR(dev.musicFade(), 0.5f, 1e-5f);
  src.stop();
  EXPECT_FALSE(src.isPlaying());
  dev.close();
  EXPECT_FALSE(dev.isMusicPlaying());
  EXPECT_TRUE(dev.clip("dash"));  // clips outlive the device and stay usable on the next open
  // The device is opened again as a null device, which shows that a clip added under the real one
  // can be played on either kind. A new source is made for it after the reopening.
  EXPECT_FALSE(dev.open(true));
  AudioSource again(dev);
  again.play(dev.clip("dash"));
  EXPECT_TRUE(again.isPlaying());
}

}  // namespace
}  // namespace dl
