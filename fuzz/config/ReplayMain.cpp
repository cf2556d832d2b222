// Runs a fuzz target without libFuzzer (any compiler): every seed file given, then a fixed number of
// deterministic mutations of each (byte flips, cuts, inserted quotes, commas, line feeds and braces).
// This is what scripts/test runs; the libFuzzer build (DL_FUZZ=ON, clang) explores for longer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<std::vector<uint8_t>> seeds;
  int mutations = 300;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--mutations=", 0) == 0) {
      mutations = std::stoi(a.substr(12));
      continue;
    }
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_directory(a, ec)) {
      for (auto& e : fs::recursive_directory_iterator(a, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(a);
    }
    for (auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  if (seeds.empty()) {
    std::fprintf(stderr, "replay: no seeds read\n");
    return 1;  // a run that read nothing does not pass
  }
  std::mt19937 rng(20261230);
  const char inserts[] = {'"', ',', '\n', '{', '}', '[', ']', ':', '0', '\\'};
  long runs = 0;
  for (const auto& seed : seeds) {
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
    ++runs;
    for (int m = 0; m < mutations; ++m) {
      std::vector<uint8_t> v = seed;
      int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) {
        size_t at = v.empty() ? 0 : rng() % (v.size() + 1);
        switch (rng() % 4) {
          case 0: if (at < v.size()) v[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
          case 1: v.resize(at); break;
          case 2: v.insert(v.begin() + static_cast<long>(at), static_cast<uint8_t>(inserts[rng() % sizeof inserts])); break;
          case 3: if (at < v.size()) v.erase(v.begin() + static_cast<long>(at)); break;
        }
      }
      LLVMFuzzerTestOneInput(v.data(), v.size());
      ++runs;
    }
  }
  std::printf("replay: %zu seeds, %ld runs, no crash\n", seeds.size(), runs);
  return 0;
}
