/*
 * Keeps a loop of windows going through callbacks, with no update of its own. OpenWindow picks a
 * living part and subscribes to the end of its window; DoneVulnerableStage unsubscribes and calls
 * OpenWindow again. The spawner's OnAllBodyDead leads separately to the exposed head. The spawner
 * must have built its parts before onStart, or the first OpenWindow finds none.
 */
#include "game/Objects/Bosses/Snake/SnakeBossController.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Bosses/Snake/SnakeBodyController.h"
#include "game/Objects/Bosses/Snake/SnakeBossAttackStatusController.h"
#include "game/Objects/Bosses/Snake/SnakeBossSpawner.h"
#include "game/Objects/Bosses/Snake/SnakeHeadController.h"

namespace dl {

void SnakeBossController::onStart() {
  snakeBossSpawner.reset(getComponent<SnakeBossSpawner>());
  SnakeBossSpawner* spawner = snakeBossSpawner.get();
  if (!spawner) {
    log::error("{}: the snake boss has no SnakeBossSpawner", entity().path());
    return;
  }
  spawner->OnAllBodyDead.addPersistent([this] { OnEverythingDead(); }, this, 0, lifetime());
  OpenWindow();
}

void SnakeBossController::OpenWindow() {
  if (isCurrentlyVulnerable) return;
  SnakeBossSpawner* spawner = snakeBossSpawner.get();
  SnakeBodyController* part = spawner ? spawner->GetRandomAliveBodypart() : nullptr;
  // With no part to open, the flag stays false and no callback is left waiting, which ends the
  // loop.
  if (!part) return;
  SnakeBossAttackStatusController* status = part->snakeBossAttackStatusController.get();
  if (!status) return;
  currectStatusCont.reset(status);
  status->StartAttackableState(float(lifeTime));
  status->DoneBeingVulnerable.addPersistent([this] { DoneVulnerableStage(); }, this, 0, lifetime());
  isCurrentlyVulnerable = true;
}

void SnakeBossController::DoneVulnerableStage() {
  // The same part may be drawn again; without this removal its next window would end in two calls.
  if (SnakeBossAttackStatusController* status = currectStatusCont.get()) status->DoneBeingVulnerable.remove(this, 0);
  // Cleared before the next line, or OpenWindow would return at its guard.
  isCurrentlyVulnerable = false;
  OpenWindow();
}

void SnakeBossController::OnEverythingDead() {
  log::info("Everything dead");
  // SnakeHeadCollisionController blocks each strike while the state is Normal, so this change is
  // what lets hits through.
  if (SnakeHeadController* head = snakeHeadController.get()) head->SetStateTo(SnakeBossState::JustHead);
  OnHeadExposed.invoke();
}

void SnakeBossController::BossDefeated() {
  if (defeated_) return;
  // Set before the call, so a repeat arriving during it is ignored too.
  defeated_ = true;
  if (OnBossDefeated) OnBossDefeated->Call();
}

DL_REGISTER_TYPE(SnakeBossController, Component) {
  t.field("planningSpeedRatio", &SnakeBossController::planningSpeedRatio);
  t.field("lifeTime", &SnakeBossController::lifeTime);
  t.field("snakeHeadController", &SnakeBossController::snakeHeadController);
  t.field("isCurrentlyVulnerable", &SnakeBossController::isCurrentlyVulnerable);
  t.field("OnBossDefeated", &SnakeBossController::OnBossDefeated);
  t.field("OnHeadExposed", &SnakeBossController::OnHeadExposed);
  t.method("BossDefeated", &SnakeBossController::BossDefeated);
  t.method("OpenWindow", &SnakeBossController::OpenWindow);
}

}  // namespace dl
