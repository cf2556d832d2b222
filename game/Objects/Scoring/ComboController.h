#pragma once
// The combo: enemies killed since the current planning phase began. Each kill of a unit tagged
// "Enemy" raises it; from the second kill of a run on a pooled pop-up shows it where the enemy died.
// Reaching exactly 3 in one run earns one extra dash step, granted (nmbrOfExtraSteps = 1) when the
// round next changes into Planning, which also resets the combo. comboMaxVar keeps the round's best.
#include <any>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class EntityPool;
class FloatVariable;
class GameStateVariable;
class IntVariable;

class ComboController : public Component {
 public:
  static constexpr const char* kEnemyTag = "Enemy";
  static constexpr float kComboForExtraStep = 3;

  GameStateVariable* currentGameState = nullptr;
  FloatVariable* currentComboLevel = nullptr;
  IntVariable* comboMaxVar = nullptr;
  Handle<EntityPool> pool;
  FloatVariable* nmbrOfExtraSteps = nullptr;
  int comboUpsGained = 0;  // 0 or 1: an extra step earned in the current run
  BoundEvent<> OnComboStepUp;

  // payload: a TwoObject; anything else is ignored.
  void OnKilledEnemy(std::any payload);
  // Heard on every write of the game state; settles the run when the state is Planning.
  void OnGameStateChanged();

 protected:
  void onCreate() override;
  void onDestroy() override { stateSub_.reset(); }

 private:
  void showPopUp(const Entity& dead);
  Subscription stateSub_;
};

}  // namespace dl
