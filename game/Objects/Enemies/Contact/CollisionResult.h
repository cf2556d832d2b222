#pragma once
// The verdict an attack-collision controller gives when the creature meets its entity.
#include <cstdint>

namespace dl {

enum class CollisionResult : int32_t {
  Collision = 0,      // the creature crashes
  SuccesfullHit = 1,  // the creature strikes the enemy
  Nothing = 2,        // no effect
};

}  // namespace dl
