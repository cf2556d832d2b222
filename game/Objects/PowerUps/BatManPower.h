#pragma once
// The launched ball: armed, every enemy the creature strikes during the run is carried away as a ball
// that flies on from it, away from the creature, slowing to half speed. The ball destroys the enemies it
// passes (they die by themselves: no score, no combo) and is spent at the first obstacle (a wall, a
// block): the carried enemy is put back there, the ball goes and stops acting.
//
// Only movers that can be aimed are aimed (bosses and dashing or seeking kinds keep their own heading),
// and only such a mover that the strike killed is carried away: a unit that survives the strike, a
// boss or a boss's part stays where it is; the ball still flies.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/Objects/PowerUps/PlayerPowers.h"

namespace dl {

class BoolVariable;
class FloatVariable;
class Rigidbody2D;

class BatManPower : public Component, public IPlayerPower {
 public:
  PlayerPowersInfoScriptable* powerInfo = nullptr;
  TemplateRef ballPrefab;                // carries a BatManHitMovementController
  BoolVariable* canDamageEnemy = nullptr;  // written, read by nothing
  bool isPowerActivated = false;
  float rechargeTime = 20;
  int launched = 0;  // run-time: balls launched

  float GetCooldownTimer() const override { return rechargeTime; }
  void ActivatePower() override;
  bool CheckID(int powerID) const override { return powerInfo && powerInfo->id == powerID; }
  void DeactivatePower() override;
  // `obj`: the entity the creature's successful attack just hit.
  void OnHitEnemy(Entity* obj);
};

class BatManHitMovementController : public Component {
 public:
  static constexpr int kMaxHits = 5;
  Vec3 direction{0, 0, 0};
  FloatVariable* planningSpeedMultiplier = nullptr;  // the planning-speed ratio
  Handle<Rigidbody2D> rb;
  float speed = 1;
  float accelerationCurve = 1;
  float accelerationEndValue = 0.5f;
  float accelerationTime = 0.5f;
  Handle<Entity> connectedEnemy;
  std::array<PhysicsHit, kMaxHits> results{};
  float checkDistance = 1;
  float castRadius = 1;
  TemplateRef spentEffect;  // shown (and heard) where the ball is spent
  float maxLifetime = 4;    // seconds; a ball that meets no obstacle in this time is spent where it is
  float age = 0;
  bool spent = false;  // met its obstacle: it neither moves nor strikes any more
  int destroyed = 0;   // run-time: enemies this ball destroyed

  void InitBatMan(Vec3 direction, Entity* hitObj);
  void MoveUpdate();
  void CheckCollision();
  void OnHitObstacle(Vec3 normal);

 protected:
  void onCreate() override;
  void update() override { MoveUpdate(); }
};

}  // namespace dl
