#pragma once
// Where the game's files live: the per-user data folder (saved data) and the content folder (read-only data).
#include <filesystem>
#include <string_view>

namespace dl {

// `$XDG_DATA_HOME/<folder>` when that variable holds an absolute path, else `~/.local/share/<folder>`
// (home from $HOME, then the password database), else `./<folder>-data`. Does not create the folder.
// The game names the folder (the project file's "saveFolder").
std::filesystem::path defaultDataDir(std::string_view folder);

// First existing folder of ./content, <exe dir>/../../content, <exe dir>/../content (the executable's
// folder from argv0, or /proc/self/exe when argv0 has no folder part). Returns "content" when none exists.
std::filesystem::path findContentRoot(std::string_view argv0);

}  // namespace dl
