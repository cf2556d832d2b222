#pragma once
// The small effects bound to an enemy's death and to the creature's crash. None is called by code:
// templates bind them to death, hit and crash lists.
#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class EntityPool;
class FloatVariable;
class ScoreHolder;

// ShowExplosion: a copy of `explosionPrefab` where the entity is, unrotated, in the entity's scene.
class ExplosionHandler : public Component {
 public:
  TemplateRef explosionPrefab;
  void ShowExplosion();
};

// InstantiateAt(trans): a copy of `particleSystemToSpawn` at `trans`'s position, unrotated.
class ParticleFactory : public Component {
 public:
  TemplateRef particleSystemToSpawn;
  void InstantiateAt(Entity* trans);
};

// ShowPopUp: a copy of the label template where the enemy is, its text the enemy's score value times
// (comboCurrent + 1) in the general numeric format. The text goes to a WorldLabel in the copy, else to a
// UI Label. With no ScoreHolder the value is 0.
class EnemyDiedScorePopup : public Component {
 public:
  TemplateRef textMeshPrefab;
  FloatVariable* comboCurrent = nullptr;
  Handle<ScoreHolder> scoreHolder;  // none given: the one on the entity or above it

  void ShowPopUp();
  float ScoreValue() const;

 protected:
  void onCreate() override;

 private:
  bool warned_ = false;
};

// LaunchCrashEffect(rotation): a copy from the crash-effect pool of the "EffectHolder" entity, at the
// handler's position with `rotation`, under the pool, activated. Without a holder, nothing.
class EffectsHandler : public Component {
 public:
  Handle<EntityPool> crashEffect;

  void LaunchCrashEffect(Quat rotation);
  // The bindable form: the rotation as a list passes it (a Quat, or degrees as a float).
  void LaunchCrashEffectObject(std::any rotation);

 protected:
  void onCreate() override;
};

// The decimal text of a value in the general numeric format: at most 7 significant digits, no digit
// grouping, exponent form for very large or small values ("150", "1.5", "1.234568E+07").
std::string generalNumber(double value);

}  // namespace dl
