#pragma once
// The enemy-kind table: maps an EnemyType to the entity template of that enemy.
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"
#include "game/Objects/Enemies/Movement/EnemyType.h"

namespace dl {

struct EnemyTypePair {
  TemplateRef controller;  // the enemy template (its root carries the EnemyCollisionController)
  EnemyType type = EnemyType::Dotsu;
  static std::vector<RecordField<EnemyTypePair>> fields() {
    return {RecordField<EnemyTypePair>::make("controller", &EnemyTypePair::controller),
            RecordField<EnemyTypePair>::make("type", &EnemyTypePair::type)};
  }
};

class EnemyControllerHolderSO : public Asset {
 public:
  std::vector<EnemyTypePair> enemies;

  // The template of the first pair of that kind, in table order; an empty reference when none.
  TemplateRef GetEnemy(EnemyType type) const;
};

}  // namespace dl
