/*
 * Moves whole files between disk and memory in binary mode, so the bytes pass through without
 * newline translation.
 */
#include "engine/data/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

bool writeFileChecked(const std::filesystem::path& path, std::string_view bytes, std::string* why) {
  auto fail = [&](const char* step, int err) {
    if (why) *why = std::string(step) + ": " + std::strerror(err);
    return false;
  };
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail("cannot open", errno);
  size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  int err = 0;
  // A short fwrite may leave errno at 0, which would read as success below, so EIO stands in.
  if (n != bytes.size()) err = errno ? errno : EIO;
  if (!err && std::fflush(f) != 0) err = errno ? errno : EIO;
  // Closes even after an earlier error, to release the handle, but the first error is the one
  // reported.
  if (std::fclose(f) != 0 && !err) err = errno ? errno : EIO;
  if (!err) return true;
  std::error_code ec;
  // The check keeps a failed write to a device node from deleting it.
  if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  return fail("cannot write", err);
}

}  // namespace dl
