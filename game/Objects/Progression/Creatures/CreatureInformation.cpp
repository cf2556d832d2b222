/*
 * Decides which worlds are unlocked, draws their level layouts and keeps the player's choice of
 * world. The holder pushes its debug switch into each world and has it recompute its stored unlock
 * flag from the mission count. The selector maps ids to list positions once at creation, stores
 * only the chosen id, and resolves it through that map on every read. Choosing a world refreshes
 * its lock, copies it into a shared mirror asset and then notifies listeners. The selector must
 * therefore be created, with its holder set, before ids can be looked up.
 */
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "engine/platform/Services.h"

namespace dl {

// ------------------------------------------------------------------ CreatureInformation

bool CreatureInformation::IsUnlocked() const { return isUnlocked && isUnlocked->LatestValue() == 1; }

// Recomputes the stored flag from scratch each time, so it can lock a world again as well as
// unlock it. With 3 missions needed, 2 done stores 0 and 3 done stores 1; a requirement of 0 is
// met at once.
void CreatureInformation::UpdateLockStatus() {
  if (!isUnlocked) {
    log::warn("Creature {} has no unlock flag to update", name());
    return;
  }
  // Forcing writes the stored flag itself, which stays 1 until a later call without the force
  // counts missions again.
  if (forceUnlock) {
    isUnlocked->SetValue(1);
    return;
  }
  int done = missionsCompleted ? missionsCompleted->LatestValue() : 0;
  isUnlocked->SetValue(done >= numberofMissionsToUnlock ? 1 : 0);
}

// Replaces the whole list before notifying, so listeners read the new missions. Only the pointers
// are copied.
void CreatureInformation::UpdateMissions(const std::vector<Asset*>& newMissions) {
  levelMissions = newMissions;
  OnCreatureUpdate.invoke();
}

std::string CreatureInformation::TranslatedCreatureDiscription() const { return localization(Engine::current()).text(creatureDescription); }

const Level* CreatureInformation::GetCurrentLevel(bool isRetrying) {
  // A retry with nothing drawn yet falls through to a fresh draw.
  if (isRetrying && lastRandomSelectedLevel.levelPrefab.valid()) return &lastRandomSelectedLevel;
  return GetRandomLevel();
}

// The result points at lastRandomSelectedLevel, a copy of the drawn entry, so the next draw
// changes what an earlier caller's pointer shows. Copy the level if it must outlast that.
const Level* CreatureInformation::GetRandomLevel() {
  if (availableLevels.empty()) return nullptr;
  int i = Engine::current().system<Random>().range(0, static_cast<int>(availableLevels.size()));
  lastRandomSelectedLevel = availableLevels[i];
  return &lastRandomSelectedLevel;
}

// Works on the asset's name, not creatureName, and drops only the space character: "Deep Sea"
// gives "DeepSea".
std::string CreatureInformation::NameWithoutSpaces() const {
  std::string n = name();
  n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
  return n;
}

// Rounds down, also below zero: 12.9 gives 12 and -0.5 gives -1, where a bare cast would give 0.
int CreatureInformation::ExpGained(float currentScore) const { return static_cast<int>(std::floor(currentScore)); }

void CreatureInformation::FillFromRemoteConfig(const nlohmann::json* doc) {
  if (!doc || !doc->is_object()) return;
  auto it = doc->find("creatureName");
  // The type check matters because get would throw on a value that is not a string; such a value
  // leaves the name as it was.
  if (it != doc->end() && it->is_string()) creatureName = it->get<std::string>();
}

// Copies the fields listed here, then fires only a's OnCreatureUpdate, once they are all in place.
// Fields not listed, such as the missions and lastRandomSelectedLevel, keep a's own values.
void CreatureInformation::FillAWithB(CreatureInformation& a, const CreatureInformation& b) {
  a.creatureIcon = b.creatureIcon;
  a.creatureName = b.creatureName;
  a.creatureDescription = b.creatureDescription;
  a.ID = b.ID;
  // The pointer is copied, so both assets then share one stored flag: unlocking or resetting
  // through either changes both. The same holds for highScore.
  a.isUnlocked = b.isUnlocked;
  a.beforeCreature = b.beforeCreature;
  a.afterCreature = b.afterCreature;
  a.highScore = b.highScore;
  a.forceUnlock = b.forceUnlock;
  a.sceneName = b.sceneName;
  a.availableLevels = b.availableLevels;
  a.maxNumberOfCoinsPerLevel = b.maxNumberOfCoinsPerLevel;
  a.MaxNumberOfMoves = b.MaxNumberOfMoves;
  a.killsToWin = b.killsToWin;
  a.leaderBoardName = b.leaderBoardName;
  a.continueToMenu = b.continueToMenu;
  a.canReturnToMenu = b.canReturnToMenu;
  a.canRestartLevel = b.canRestartLevel;
  a.hasLevelTimer = b.hasLevelTimer;
  a.roundLength = b.roundLength;
  a.OnCreatureUpdate.invoke();
}

void CreatureInformation::ResetData() {
  if (isUnlocked) isUnlocked->SetValue(0);
  if (highScore) highScore->SetValue(0);
}

// ------------------------------------------------------------------ CreatureHolder

CreatureInformation* CreatureHolder::Find(const CreatureInformation* selected) const {
  // Matches by ID rather than by address, so a mirror filled by FillAWithB leads back to the
  // listed world it was copied from.
  if (!selected) return nullptr;
  for (auto* c : creatures)
    if (c && c->ID == selected->ID) return c;
  return nullptr;
}

void CreatureHolder::UpdateUnlockState() {
  bool debug = unlockAllLevelsDebug && unlockAllLevelsDebug->LatestValue();
  for (auto* c : creatures) {
    if (!c) continue;
    // Overwrites the world's own forceUnlock in both directions, and must come before
    // UpdateLockStatus, which reads it.
    c->forceUnlock = debug;
    c->UpdateLockStatus();
  }
}

// A mission listed under two worlds counts twice. Until the completion hook is set the result is
// 0.
int CreatureHolder::GetNumberOfCompletedMissions() const {
  int n = 0;
  for (auto* c : creatures) {
    if (!c) continue;
    for (auto* m : c->levelMissions)
      if (m && missionCompleted && missionCompleted(m)) ++n;
  }
  return n;
}

// ------------------------------------------------------------------ CreatureSelectorHandler

namespace {
// Per engine: the one selector of its game.
struct TheCreatureSelector {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Game4;
  Handle<CreatureSelectorHandler> instance;
};
}  // namespace

// Gives nullptr when no engine is current, so callers must check the result.
CreatureSelectorHandler* CreatureSelectorHandler::instance() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<TheCreatureSelector>().instance.get() : nullptr;
}

void CreatureSelectorHandler::onCreate() {
  Handle<CreatureSelectorHandler>& one = engine().system<TheCreatureSelector>().instance;
  // A second selector removes its whole entity and leaves before touching the registered one.
  if (one.get() && one.get() != this) {
    entity().destroy();
    return;
  }
  // Registration comes before the holder check, so a selector without a holder is still found by
  // instance(), with an empty map.
  one = Handle<CreatureSelectorHandler>(this);
  idToIndex.clear();
  if (!creatureHolder) {
    log::error("The creature selector on {} has no creature holder", entityName());
    return;
  }
  // Null entries are skipped but still take up a position, so the stored indices fit the holder's
  // list directly. If two worlds share an id, the later one wins. The map does not follow later
  // changes to the list.
  for (int i = 0; i < creatureHolder->Length(); ++i)
    if (auto* c = creatureHolder->creatures[i]) idToIndex[c->ID] = i;
}

void CreatureSelectorHandler::onDestroy() {
  Handle<CreatureSelectorHandler>& one = engine().system<TheCreatureSelector>().instance;
  // A rejected duplicate ends here too; the comparison keeps it from clearing the selector that
  // stayed.
  if (one.get() == this) one.reset();
}

int CreatureSelectorHandler::GetIndexForID(int id) const {
  auto it = idToIndex.find(id);
  return it == idToIndex.end() ? -1 : it->second;
}

// Without a stored-id object the id 0 is looked up. The result is -1 only when the id is not found
// and the holder is missing or empty.
int CreatureSelectorHandler::GetSelectedCreatureIndex() const {
  int id = selectedCreatureID ? selectedCreatureID->LatestValue() : 0;
  int i = GetIndexForID(id);
  // A stored id that no creature has (an old save, a removed world) falls back to the first world.
  if (i < 0 && creatureHolder && creatureHolder->Length() > 0) {
    log::warn("No creature has the stored id {}; using the first creature", id);
    // Only the answer falls back; the stored id is not rewritten.
    return 0;
  }
  return i;
}

CreatureInformation* CreatureSelectorHandler::GetSelectedCreature() const {
  int i = GetSelectedCreatureIndex();
  // The upper check covers a list that became shorter after the map was built.
  if (i < 0 || !creatureHolder || i >= creatureHolder->Length()) return nullptr;
  return creatureHolder->creatures[i];
}

void CreatureSelectorHandler::SetSelectedCreature(int id) {
  // An id no creature has is refused: storing it would leave a selection that reads back as another world.
  if (GetIndexForID(id) < 0) {
    log::warn("No creature has the id {}; the selection stays as it was", id);
    return;
  }
  // The id is stored first because GetSelectedCreature reads it back from there.
  if (selectedCreatureID) selectedCreatureID->SetValue(id);
  CreatureInformation* c = GetSelectedCreature();
  if (!c) return;
  // The lock is refreshed before the mirror is filled, so listeners of either callback see the
  // current state. OnSelectedCreatureChanged comes last, when the mirror is complete.
  c->UpdateLockStatus();
  if (selectedCreature) CreatureInformation::FillAWithB(*selectedCreature, *c);
  OnSelectedCreatureChanged.invoke();
}

// Stops at the first locked world and returns the entry before it, so unlocked, unlocked, locked,
// unlocked gives the second. If the first is locked it is returned anyway, and if none is locked
// the last entry is.
CreatureInformation* CreatureSelectorHandler::GetLastUnlockedLevel() const {
  if (!creatureHolder || creatureHolder->Length() == 0) return nullptr;
  auto& cs = creatureHolder->creatures;
  for (size_t i = 0; i < cs.size(); ++i) {
    if (cs[i] && !cs[i]->IsUnlocked()) return i == 0 ? cs[0] : cs[i - 1];
  }
  return cs.back();
}

DL_REGISTER_TYPE(CreatureInformation, Asset) {
  t.field("ID", &CreatureInformation::ID);
  t.field("forceUnlock", &CreatureInformation::forceUnlock);
  t.field("isUnlocked", &CreatureInformation::isUnlocked);
  t.field("beforeCreature", &CreatureInformation::beforeCreature);
  t.field("afterCreature", &CreatureInformation::afterCreature);
  t.field("missionsCompleted", &CreatureInformation::missionsCompleted);
  t.field("numberofMissionsToUnlock", &CreatureInformation::numberofMissionsToUnlock);
  t.field("creatureIcon", &CreatureInformation::creatureIcon);
  t.field("creatureName", &CreatureInformation::creatureName);
  t.field("canRestartLevel", &CreatureInformation::canRestartLevel);
  t.field("canReturnToMenu", &CreatureInformation::canReturnToMenu);
  t.field("highScore", &CreatureInformation::highScore);
  t.field("leaderBoardName", &CreatureInformation::leaderBoardName);
  t.field("sceneName", &CreatureInformation::sceneName);
  t.field("hasReceivedRewardPref", &CreatureInformation::hasReceivedRewardPref);
  t.field("hasFinishedLevel", &CreatureInformation::hasFinishedLevel);
  t.field("creatureDescription", &CreatureInformation::creatureDescription);
  t.field("availableLevels", &CreatureInformation::availableLevels);
  t.field("hasLevelTimer", &CreatureInformation::hasLevelTimer);
  t.field("roundLength", &CreatureInformation::roundLength);
  t.field("maxNumberOfCoinsPerLevel", &CreatureInformation::maxNumberOfCoinsPerLevel);
  t.field("fixedAmountOfExp", &CreatureInformation::fixedAmountOfExp);
  t.field("expGain", &CreatureInformation::expGain);
  t.field("levelMissions", &CreatureInformation::levelMissions);
  t.field("HasHighScore", &CreatureInformation::HasHighScore);
  t.field("MaxNumberOfMoves", &CreatureInformation::MaxNumberOfMoves);
  t.field("killsToWin", &CreatureInformation::killsToWin);
  t.field("continueToMenu", &CreatureInformation::continueToMenu);
  t.field("hasRandomMissions", &CreatureInformation::hasRandomMissions);
  t.method("UpdateLockStatus", &CreatureInformation::UpdateLockStatus);
  t.method("ResetData", &CreatureInformation::ResetData);
}
DL_REGISTER_TYPE(CreatureHolder, Asset) {
  t.field("creatures", &CreatureHolder::creatures);
  t.field("unlockAllLevelsDebug", &CreatureHolder::unlockAllLevelsDebug);
  t.method("UpdateUnlockState", &CreatureHolder::UpdateUnlockState);
}
// idToIndex is not registered as a field; onCreate rebuilds it from the holder.
DL_REGISTER_TYPE(CreatureSelectorHandler, Component) {
  t.field("creatureHolder", &CreatureSelectorHandler::creatureHolder);
  t.field("selectedCreatureID", &CreatureSelectorHandler::selectedCreatureID);
  t.field("selectedCreature", &CreatureSelectorHandler::selectedCreature);
  t.method("SetSelectedCreature", &CreatureSelectorHandler::SetSelectedCreature);
}

}  // namespace dl
