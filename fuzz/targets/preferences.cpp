// The preferences file as bytes: opened (damaged files are moved aside, rows salvaged), read, written,
// closed and opened again.
#include <cstdio>
#include <fstream>

#include "engine/platform/PreferencesStore.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {
std::vector<uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dl::fuzz::loadShippedContent();
  if (dl::fuzz::seedDir().empty()) return 0;
  // A saved game like the one a round leaves behind.
  fs::path dir = dl::fuzz::scratchDir() / "seed";
  fs::create_directories(dir);
  {
    dl::PreferencesStore s;
    s.open(dir / "preferences.db");
    s.setInt("Bits", 1085);
    s.setInt("HighScore_1", 4200);
    s.setFloat("totalExp", 12.5f);
    s.setString("SelectedLanguage", "de");
    for (int i = 0; i < 40; ++i) s.setInt("mission" + std::to_string(i), i);
  }
  dl::fuzz::writeSeed("saved-game.db", readBytes(dir / "preferences.db"));
  fs::remove_all(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fs::path dir = dl::fuzz::scratchDir() / "prefs";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  fs::path file = dir / "preferences.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  int bits = 0;
  {
    dl::PreferencesStore s;
    s.open(file);
    bits = s.getInt("Bits", 0);
    s.getFloat("totalExp", 0);
    s.getString("SelectedLanguage", "en");
    s.setInt("Bits", bits == 0 ? 1 : bits);
    s.setString("fuzz", "written");
    s.close();
  }
  dl::PreferencesStore again;
  again.open(file);
  // Whatever the file held, what this run wrote is there after reopening.
  if (again.isPersistent() && (again.getInt("Bits", -1) != (bits == 0 ? 1 : bits) || again.getString("fuzz") != "written")) {
    std::fprintf(stderr, "reopened store lost this run's writes: Bits %d (wrote %d), fuzz \"%s\"\n", again.getInt("Bits", -1),
                 bits == 0 ? 1 : bits, again.getString("fuzz").c_str());
    __builtin_trap();
  }
  return 0;
}
