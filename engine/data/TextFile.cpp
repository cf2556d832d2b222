#include "engine/data/TextFile.h"

#include <fstream>
#include <sstream>

namespace dl {

bool readTextFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace dl
