// Enemy kinds by name in scene and asset data ("Dotsu", "Joker", ...).
#include "game/Objects/Enemies/Movement/EnemyType.h"

#include "engine/data/FieldCodec.h"

namespace dl {

DL_ENUM(EnemyType, "Dotsu", "Duotsu", "TriptR", "Joker");

}  // namespace dl
