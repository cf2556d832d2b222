/*
 * Finds an enemy's template by scanning the table from the front, so a second entry for the same
 * kind is never reached.
 */
#include "game/Objects/WaveSystem/EnemyControllerHolderSO.h"

#include "engine/data/TypeRegistry.h"

namespace dl {

TemplateRef EnemyControllerHolderSO::GetEnemy(EnemyType type) const {
  for (const auto& pair : enemies)
    if (pair.type == type) return pair.controller;
  return {};
}

DL_REGISTER_TYPE(EnemyControllerHolderSO, Asset) { t.field("enemies", &EnemyControllerHolderSO::enemies); }

}  // namespace dl
