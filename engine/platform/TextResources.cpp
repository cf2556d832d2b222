/*
 * Finds and reads text files by name under one root folder. load and exists both go through find,
 * which refuses unacceptable names before it touches the disk and then tries the possible file
 * names in turn. Nothing is cached, so each call looks at the disk again.
 */
#include "engine/platform/TextResources.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace dl {
namespace fs = std::filesystem;

TextResources::TextResources() : root_(std::filesystem::path("content") / "text") {}

namespace {
// A ".." part is refused wherever it stands, so "a/../b" fails although it would stay inside the
// root.
bool isSafeName(std::string_view name) {
  if (name.empty()) return false;
  fs::path p(name);
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

bool isFile(const fs::path& p) {
  // With the error_code overload, a file system error counts as "not a file" instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
}  // namespace

std::optional<fs::path> TextResources::find(std::string_view name) const {
  if (!isSafeName(name)) return std::nullopt;
  // The first match wins: "config" tries config.txt, config.json, then config. A name given with
  // its extension is found by the last, empty one.
  for (const char* ext : {".txt", ".json", ""}) {
    fs::path p = root_ / (std::string(name) + ext);
    if (isFile(p)) return p;
  }
  return std::nullopt;
}

bool TextResources::exists(std::string_view name) const { return find(name).has_value(); }

std::optional<std::string> TextResources::load(std::string_view name) const {
  std::optional<fs::path> p = find(name);
  if (!p) {
    log::warn("Text resource \"{}\" not found in \"{}\"", name, root_.string());
    return std::nullopt;
  }
  std::ifstream in(*p, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // An empty file is not a failure: it comes back as an empty string.
  if (in.bad() || !in.is_open()) {
    log::warn("Text resource \"{}\" could not be read from \"{}\"", name, p->string());
    return std::nullopt;
  }
  return text;
}

}  // namespace dl
