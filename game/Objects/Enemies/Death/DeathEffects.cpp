/*
 * Spawns what is seen when an enemy dies or the creature crashes. The components do not depend on
 * each other: explosion, particles and score pop-up copy a template into their own entity's scene,
 * while the crash effect is taken from a shared pool. The pop-up and the crash handler resolve
 * their handles in onCreate, and an unset template or a missing pool means that nothing is
 * spawned.
 */
#include "game/Objects/Enemies/Death/DeathEffects.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Pools/EntityPool.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Enemies/Death/WorldLabel.h"
#include "game/Objects/Enemies/Tuning/ScoreHolder.h"

namespace dl {

std::string generalNumber(double value) {
  // The special values are spelled out first because printf with %G would write them in capitals,
  // as NAN and INF.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";  // no "-0"
  char buf[32];
  // Seven significant digits hide the rounding of a widened float: 0.1f arrives as about
  // 0.1000000015 and still prints "0.1".
  std::snprintf(buf, sizeof buf, "%.7G", value);
  return buf;
}

// ------------------------------------------------------------------ explosion and particles

void ExplosionHandler::ShowExplosion() {
  if (!explosionPrefab.valid()) return;
  instantiate(explosionPrefab, entity().position(), 0, nullptr, entity().scene());
}

void ParticleFactory::InstantiateAt(Entity* trans) {
  if (!trans) {
    log::warn("ParticleFactory on {}: no transform to spawn at", entity().path());
    return;
  }
  if (!particleSystemToSpawn.valid()) return;
  instantiate(particleSystemToSpawn, trans->position(), 0, nullptr, entity().scene());
}

// ------------------------------------------------------------------ score pop-up

void EnemyDiedScorePopup::onCreate() {
  if (!scoreHolder.get()) scoreHolder.reset(entity().getComponentInParent<ScoreHolder>());
}

float EnemyDiedScorePopup::ScoreValue() const {
  const ScoreHolder* holder = scoreHolder.get();
  return holder ? holder->Score() : 0;
}

void EnemyDiedScorePopup::ShowPopUp() {
  // warned_ keeps an enemy without a ScoreHolder from logging on every pop-up.
  if (!scoreHolder.get() && !warned_) {
    warned_ = true;
    log::info("EnemyDiedScorePopup on {} has no ScoreHolder: the pop-up shows 0", entity().path());
  }
  if (!textMeshPrefab.valid()) return;
  Entity* copy = instantiate(textMeshPrefab, entity().position(), 0, nullptr, entity().scene());
  if (!copy) return;
  // A missing variable counts as combo 0, which leaves the score unchanged through the + 1; a
  // score of 50 with combo 2 shows "150".
  float combo = comboCurrent ? comboCurrent->value : 0;
  std::string text = generalNumber(static_cast<double>(ScoreValue() * (combo + 1)));
  if (auto* world = copy->getComponentInChildren<WorldLabel>(true)) world->SetText(text);
  else if (auto* label = copy->getComponentInChildren<Label>(true)) label->SetText(text);
  else log::warn("Score pop-up '{}' has no label to write to", textMeshPrefab.name);
}

// ------------------------------------------------------------------ crash effects

void EffectsHandler::onCreate() {
  // A pool given in the data wins. The search runs only here, so the tagged holder must exist
  // before this component is created; otherwise LaunchCrashEffect keeps returning early.
  if (crashEffect.get()) return;
  Entity* holder = engine().findWithTag("EffectHolder");
  EntityPool* pool = holder ? holder->getComponent<EntityPool>() : nullptr;
  if (!pool) {
    log::error("There was no crash effect holder found");
    return;
  }
  crashEffect.reset(pool);
}

void EffectsHandler::LaunchCrashEffect(Quat rotation) {
  EntityPool* pool = crashEffect.get();
  if (!pool) return;
  Entity* e = pool->Get(entity().position(), rotation.zDegrees(), pool->entityPtr());
  if (e) e->setActive(true);
}

void EffectsHandler::LaunchCrashEffectObject(std::any rotation) {
  // The pointer form of any_cast gives null on another type instead of throwing, and it matches
  // exact types: degrees passed as int or double end in the warning. An empty argument means no
  // rotation.
  if (auto* q = std::any_cast<Quat>(&rotation)) LaunchCrashEffect(*q);
  else if (auto* d = std::any_cast<float>(&rotation)) LaunchCrashEffect(Quat::fromZ(*d));
  else if (!rotation.has_value()) LaunchCrashEffect(Quat{});
  else log::warn("LaunchCrashEffect on {}: the argument is not a rotation", entity().path());
}

DL_REGISTER_TYPE(ExplosionHandler, Component) {
  t.field("explosionPrefab", &ExplosionHandler::explosionPrefab);
  t.method("ShowExplosion", &ExplosionHandler::ShowExplosion);
}

DL_REGISTER_TYPE(ParticleFactory, Component) {
  t.field("particleSystemToSpawn", &ParticleFactory::particleSystemToSpawn);
  t.method("InstantiateAt", &ParticleFactory::InstantiateAt);
}

DL_REGISTER_TYPE(EnemyDiedScorePopup, Component) {
  t.field("textMeshPrefab", &EnemyDiedScorePopup::textMeshPrefab);
  t.field("comboCurrent", &EnemyDiedScorePopup::comboCurrent);
  t.field("scoreHolder", &EnemyDiedScorePopup::scoreHolder);
  t.method("ShowPopUp", &EnemyDiedScorePopup::ShowPopUp);
}

DL_REGISTER_TYPE(EffectsHandler, Component) {
  t.field("crashEffect", &EffectsHandler::crashEffect);
  // The bindable name leads to the std::any form, so bound lists go through its conversion and not
  // straight to the Quat version.
  t.method("LaunchCrashEffect", &EffectsHandler::LaunchCrashEffectObject);
}

}  // namespace dl
