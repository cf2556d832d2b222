#pragma once
// Marks solid arena parts (walls, blocks) that enemies bounce off.
#include "engine/core/Component.h"

namespace dl {

class Obstacle : public Component {};

}  // namespace dl
