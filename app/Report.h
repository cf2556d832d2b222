#pragma once
// The JSON report of a run: open scenes, every value asset with its value, how often each channel was
// called, the log's warnings and errors, and a digest of the run's gameplay.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace dl::app {
nlohmann::json buildReport(Engine& engine, long frames);
// A 64-bit FNV-1a hash (16 hex digits) of what a run played: frames, open scenes, values, channel
// calls and the autoplayer's record. The log is left out (its texts hold paths and process ids), so
// a seeded run gives the same digest in any folder; a change of gameplay changes it.
std::string reportDigest(const nlohmann::json& report);
}  // namespace dl::app
