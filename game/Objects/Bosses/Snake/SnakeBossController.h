#pragma once
// The snake boss's fight: one body part at a time opens an attackable window; windows follow one another
// at once until no part lives, then the head alone is left (and vulnerable). BossDefeated, bound to the
// head's death in the template, announces the defeat.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class EventScriptable;
class FloatVariable;
class SnakeBossAttackStatusController;
class SnakeBossSpawner;
class SnakeHeadController;

class SnakeBossController : public Component {
 public:
  FloatVariable* planningSpeedRatio = nullptr;
  int lifeTime = 5;
  Handle<SnakeBossSpawner> snakeBossSpawner;
  Handle<SnakeHeadController> snakeHeadController;
  bool isCurrentlyVulnerable = false;
  Handle<SnakeBossAttackStatusController> currectStatusCont;
  EventScriptable* OnBossDefeated = nullptr;
  BoundEvent<> OnHeadExposed;  // the last part died: the head is alone and can be struck

  void OpenWindow();
  void DoneVulnerableStage();
  void OnEverythingDead();
  void BossDefeated();

 protected:
  void onStart() override;

 private:
  bool defeated_ = false;
};

}  // namespace dl
