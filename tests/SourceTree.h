#pragma once
// Where the source tree is, for tests that read content/ or fixtures: CTest sets DL_SOURCE_DIR; a test
// binary started by hand from the source root finds it as the working directory.
#include <cstdlib>
#include <filesystem>

namespace dl::test {

inline std::filesystem::path sourceDir() {
  if (const char* d = std::getenv("DL_SOURCE_DIR"); d && *d) return d;
  return std::filesystem::current_path();
}
inline std::filesystem::path contentDir() { return sourceDir() / "content"; }

}  // namespace dl::test
