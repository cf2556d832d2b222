#pragma once
#include <cstdint>

namespace dl {

// Restart: every loop plays start -> end. Yoyo: odd loops play back. Incremental: each loop continues from
// where the last one ended (sequences treat it as Restart).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

}  // namespace dl
