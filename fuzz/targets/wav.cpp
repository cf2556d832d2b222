// A WAV file image checked and, when accepted, decoded and converted on the null audio device.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dl::fuzz::loadShippedContent();
  std::vector<int16_t> tone(200);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i * 977) % 20000 - 10000);
  dl::fuzz::writeSeed("tone.wav", dl::encodeWav(tone));
  dl::fuzz::writeSeed("short.wav", dl::encodeWav({1, 2}));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  dl::checkWavImage(data, size, why);
  static dl::AudioDevice* dev = [] {
    auto* d = new dl::AudioDevice();
    d->open(true);
    return d;
  }();
  dev->loadWavImage("fuzz", std::vector<uint8_t>(data, data + size), "fuzz.wav");
  return 0;
}
