/*
 * Picks the per-user data folder from the environment and looks for the content folder near the
 * working directory or the executable; both searches end in a relative path instead of an error.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace dl {
namespace {
bool isDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

std::filesystem::path executableDir(std::string_view argv0) {
  std::filesystem::path exe(argv0);
  // A bare program name says nothing about its folder, so the kernel's link to the running
  // executable is read instead.
  if (!exe.has_parent_path()) {
    std::error_code ec;
    exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
  }
  return exe.parent_path();
}
}  // namespace

std::filesystem::path defaultDataDir(std::string_view folder) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / folder;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    home = pw->pw_dir;
  }
  if (home.empty()) return std::filesystem::path(std::string(folder) + "-data");
  return std::filesystem::path(home) / ".local" / "share" / folder;
}


std::filesystem::path findContentRoot(std::string_view argv0) {
  if (isDir("content")) return "content";
  std::filesystem::path dir = executableDir(argv0);
  if (!dir.empty()) {
    // The ".." parts are folded as text: from /g/build/bin the first candidate is /g/content and
    // the second /g/build/content.
    for (const char* rel : {"../../content", "../content"}) {
      std::filesystem::path candidate = (dir / rel).lexically_normal();
      if (isDir(candidate)) return candidate;
    }
  }
  return "content";
}

}  // namespace dl
