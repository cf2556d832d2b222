#pragma once
// The enemy kinds, stored as integers by level flows, spawners and the arcade document.
#include <cstdint>

namespace dl {

enum class EnemyType : int32_t {
  Dotsu = 0,
  Duotsu = 1,
  TriptR = 2,
  Joker = 3,
};

}  // namespace dl
