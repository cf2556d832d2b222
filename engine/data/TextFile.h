#pragma once
// Reads a whole text file; false when it cannot be opened (the caller reports it in its own words).
#include <filesystem>
#include <string>

namespace dl {
bool readTextFile(const std::filesystem::path& path, std::string& out);
}
