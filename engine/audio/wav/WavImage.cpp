/*
 * Writes samples as a WAV image behind a fixed 44-byte header, and walks the chunks of a given
 * image to see whether its sizes and format hold together. The walk accepts at the first data
 * chunk that follows a format chunk, and otherwise leaves the reason in why.
 */
#include "engine/audio/wav/WavImage.h"

#include <cstring>

namespace dl {

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  // Written at fixed offsets into a buffer of the final size (appending piecewise trips GCC 12's
  // overflow check on the inlined inserts).
  std::vector<uint8_t> out(44 + size_t(dataBytes));
  size_t at = 0;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out[at++] = uint8_t(v >> (8 * i)); };
  auto u16 = [&](uint16_t v) { out[at++] = uint8_t(v); out[at++] = uint8_t(v >> 8); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out[at++] = uint8_t(t[i]); };
  // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36. Four samples make 8 data
  // bytes, so the field holds 44 and the image is 52 bytes.
  tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
  tag("fmt "); u32(16); u16(1); u16(kAudioChannels); u32(kAudioSampleRate);
  // Bytes per second (176400), bytes per frame (4), then bits per sample.
  u32(kAudioSampleRate * kAudioChannels * 2); u16(kAudioChannels * 2); u16(16);
  tag("data"); u32(dataBytes);
  for (int16_t s : samples) u16(uint16_t(s));
  return out;
}

bool checkWavImage(const uint8_t* bytes, size_t size, std::string& why) {
  auto u32 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24; };
  auto u16 = [&](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
  auto is = [&](size_t at, const char* tag) { return std::memcmp(bytes + at, tag, 4) == 0; };
  if (size < 12 || !is(0, "RIFF") || !is(8, "WAVE")) { why = "not a RIFF/WAVE file"; return false; }
  // The 12-byte minimum above keeps size - 8 from wrapping. A claim smaller than the file passes,
  // and the walk then stops at the claimed end.
  if (u32(4) > size - 8) { why = "the RIFF header claims " + std::to_string(u32(4)) + " bytes, the file has " + std::to_string(size - 8); return false; }
  size_t end = 8 + size_t(u32(4));
  uint32_t frameBytes = 0;
  for (size_t at = 12; at + 8 <= end;) {
    uint32_t chunk = u32(at + 4);
    // The loop condition guarantees at + 8 <= end, so this subtraction cannot wrap.
    if (chunk > end - at - 8) { why = "a chunk at byte " + std::to_string(at) + " claims " + std::to_string(chunk) + " bytes past the end"; return false; }
    size_t body = at + 8;
    if (is(at, "fmt ")) {
      if (chunk < 16) { why = "the format chunk is too short"; return false; }
      uint16_t format = u16(body), channels = u16(body + 2), align = u16(body + 12), bits = u16(body + 14);
      uint32_t rate = u32(body + 4);
      // PCM, IEEE float, or the extensible header (its own sub-format is checked by the decoder).
      if (format != 1 && format != 3 && format != 0xFFFE) { why = "unsupported sample format " + std::to_string(format); return false; }
      if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
          align != channels * (bits / 8)) {
        why = "an implausible format (" + std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz, " +
              std::to_string(bits) + " bits, blocks of " + std::to_string(align) + ")";
        return false;
      }
      // Never 0 here, as channels and bytes per sample are both at least 1, so 0 can mean that no
      // format chunk came yet.
      frameBytes = align;
    } else if (is(at, "data")) {
      if (!frameBytes) { why = "the data chunk comes before the format chunk"; return false; }
      if (chunk < frameBytes) { why = "the data chunk holds no sample frame"; return false; }
      return true;
    }
    // An odd-sized chunk is followed by a pad byte its size does not count: a 5-byte body advances
    // 6.
    at = body + chunk + (chunk & 1);
  }
  why = frameBytes ? "no data chunk" : "no format chunk";
  return false;
}

}  // namespace dl
