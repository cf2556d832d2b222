// dashline-synth PARAMS.json OUT.wav: renders one clip's parameter document into a WAV file. The build
// runs it for every file in content/audio/, so a clip is regenerated whenever its parameters change.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/synth/SynthCore.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PARAMS.json OUT.wav\n", argv[0]);
    return 2;
  }
  const fs::path in = argv[1], out = argv[2];
  std::ifstream file(in);
  if (!file) {
    std::fprintf(stderr, "%s: cannot be read\n", in.c_str());
    return 1;
  }
  std::vector<uint8_t> wav;
  try {
    nlohmann::json doc = nlohmann::json::parse(file);
    wav = dl::encodeWav(dl::synth::render(doc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), e.what());
    return 1;
  }
  std::error_code ec;
  if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
  // Written beside the target and renamed, so a reader never sees half a file.
  fs::path tmp = out;
  tmp += ".part";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    if (!o) {
      std::fprintf(stderr, "%s: cannot be written\n", tmp.c_str());
      return 1;
    }
  }
  fs::rename(tmp, out, ec);
  if (ec) {
    std::fprintf(stderr, "%s: cannot be written: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}
