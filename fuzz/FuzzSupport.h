#pragma once
// What the fuzz targets share: quiet logs, the shipped content loaded once (assets, layer names,
// templates) so documents are read against the real types and assets, and generated seeds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dl::fuzz {

std::filesystem::path sourceContent();
// Logs off, the type registry's classes linked in, the shipped assets loaded into the game's database
// and the loader pointed at the shipped content (templates and layer names). Once per process.
void loadShippedContent();
std::string_view asText(const uint8_t* data, size_t size);
// Where a target writes seeds it generates ($DL_FUZZ_SEED_DIR, set by scripts/fuzz); empty when unset.
std::filesystem::path seedDir();
void writeSeed(const std::string& name, const std::vector<uint8_t>& bytes);
// A fresh scratch folder for this process (on /dev/shm when there is one: fuzzing writes files).
std::filesystem::path scratchDir();

}  // namespace dl::fuzz
