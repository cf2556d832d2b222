/*
 * Runs the selected world's missions for one round. onStart lists each mission it starts together
 * with its listening id; a loss, a revival and destruction reach only those entries, while a win
 * goes to all of the world's missions and then updates the world locks. ended_ makes a win final:
 * after it neither a loss nor a revival has an effect.
 */
#include "game/Objects/Missions/MissionsManager.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Missions/MissionSO.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

void MissionsManager::onStart() {
  CreatureSelectorHandler* selector = CreatureSelectorHandler::instance();
  CreatureInformation* world = selector ? selector->GetSelectedCreature() : nullptr;
  if (!world) {
    log::warn("MissionsManager on {}: no selected world, no missions this round", entityName());
    return;
  }
  currentMissions = world->levelMissions;
  // Completed missions are cleared too, although they are not started; otherwise the mark of an
  // earlier round would remain on them.
  for (Asset* a : currentMissions)
    if (auto* m = dynamic_cast<MissionSO*>(a)) m->justCompleted = false;
  for (Asset* a : currentMissions) {
    auto* m = dynamic_cast<MissionSO*>(a);
    if (m && !m->IsCompleted()) {
      m->Init();
      // The id has to be read after Init, which raises it.
      started_.emplace_back(m, m->listeningId());
    }
  }
}

void MissionsManager::OnLevelSuccess() {
  if (ended_) return;
  ended_ = true;
  for (Asset* a : currentMissions)
    if (auto* m = dynamic_cast<MissionSO*>(a)) m->OnLevelSuccess();
  // With the list empty, the later onDestroy has nothing left to stop.
  started_.clear();
  CreatureSelectorHandler* selector = CreatureSelectorHandler::instance();
  // Has to follow the loop above, because it counts the completions stored there.
  if (selector) UpdateWorldUnlocks(selector->creatureHolder);
}

template <class F> void MissionsManager::eachStarted(F f) {
  // Another round (a scene loaded over this one) may listen with the same missions by now.
  for (auto& [m, id] : started_)
    if (m->startedThisRound() && m->listeningId() == id) f(*m);
}

void MissionsManager::OnLevelFailed() {
  if (ended_) return;
  suspended_ = true;
  eachStarted([](MissionSO& m) { m.Suspend(); });
}

void MissionsManager::OnRevive() {
  if (ended_ || !suspended_) return;
  suspended_ = false;
  eachStarted([](MissionSO& m) { m.Resume(); });
}

void MissionsManager::onDestroy() { stopAll(); }

void MissionsManager::stopAll() {
  eachStarted([](MissionSO& m) { m.Stop(); });
  started_.clear();
}

int MissionsManager::UpdateWorldUnlocks(CreatureHolder* holder) {
  if (!holder) return 0;
  int done = holder->GetNumberOfCompletedMissions();
  for (CreatureInformation* c : holder->creatures)
    if (c && c->missionsCompleted && c->missionsCompleted->LatestValue() != done) c->missionsCompleted->SetValue(done);
  holder->UpdateUnlockState();
  return done;
}

DL_REGISTER_TYPE(MissionsManager, Component) {
  t.field("currentMissions", &MissionsManager::currentMissions);
  t.method("OnLevelSuccess", &MissionsManager::OnLevelSuccess);
  t.method("OnLevelFailed", &MissionsManager::OnLevelFailed);
  t.method("OnRevive", &MissionsManager::OnRevive);
}

}  // namespace dl
