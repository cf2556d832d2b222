#pragma once
// Whole-file reads and checked whole-file writes.
#include <filesystem>
#include <string>
#include <string_view>

namespace dl {
// False when the file cannot be opened (the caller reports it in its own words).
bool readTextFile(const std::filesystem::path& path, std::string& out);

// Writes `bytes` to `path`, checking every step (open, each write, flush, close): a full disk or a
// missing folder is a failure with the reason in `why`, never a short file taken for a whole one.
// A regular file left incomplete by a failed write is removed.
bool writeFileChecked(const std::filesystem::path& path, std::string_view bytes, std::string* why = nullptr);
}  // namespace dl
