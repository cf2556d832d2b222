#pragma once
// RIFF/WAVE file images of the engine's one sample format (interleaved stereo, 16-bit, 44100 Hz): the
// build-time synthesizer writes them, the audio device reads them back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dl {

constexpr int kAudioSampleRate = 44100;
constexpr int kAudioChannels = 2;

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples);
// Checks a WAV file image before a decoder sees it: every chunk inside the image, a PCM or float "fmt "
// chunk of a sane shape before a "data" chunk holding at least one sample frame. A decoder trusts the
// sizes it reads, so a header claiming 4 GB of data in a 56-byte file must never reach it. false with
// the reason otherwise.
bool checkWavImage(const uint8_t* bytes, size_t size, std::string& why);

}  // namespace dl
