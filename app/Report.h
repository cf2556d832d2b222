#pragma once
// The JSON report of a run: open scenes, every value asset with its value, how often each channel was
// called, and the log's warnings and errors.
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace dl::app {
nlohmann::json buildReport(Engine& engine, long frames);
}
