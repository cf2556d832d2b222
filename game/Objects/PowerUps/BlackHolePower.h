#pragma once
// The black hole: armed, the run's start opens a field around the creature that catches the enemies it
// touches and drags them to a point behind the creature; the run's end collapses the field into a hole
// that grows from nothing to `explisionRadius` and kills every living enemy it touches (kills by the
// creature: they score and feed the combo). The hole lasts 1.5 of its time units, then goes.
//
// The field is a trigger collider on a child of the creature (its contacts reach this component through
// the creature's body). It is enabled only while the power catches or kills, so an idle black hole
// takes no part in the round's physics.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/Objects/PowerUps/PlayerPowers.h"

namespace dl {

class AbstractAudioHolder;
class CircleCollider2D;

class BlackHolePower : public Component, public IPlayerPower {
 public:
  static constexpr float kHoleEnd = 1.5f;  // the hole's timer at which it ends

  PlayerPowersInfoScriptable* powerInfo = nullptr;
  float rechargeTime = 10;
  float maxPlayerDistance = 1;   // how far behind the creature the caught enemies are dragged
  Handle<Entity> parentTransform;  // the creature (default: this entity)
  float pullInSpeed = 75;          // percent of the drag done per second
  float blackHoleSpeed = 100;      // percent of the growth done per second
  Handle<Entity> blackHoleVisual;
  float explisionRadius = 2;
  Handle<CircleCollider2D> blackHoleCollider;
  AbstractAudioHolder* collapseSound = nullptr;  // played when the hole opens
  bool powerIsActive = false;
  bool pullEnemiesIn = false;
  float timer = 0;
  std::vector<Handle<Entity>> enemiesInRaduis;
  std::vector<Vec3> enemyStartPos;
  bool isBlackHoleActive = false;
  Vec3 originalScale{1, 1, 1};
  int killed = 0;  // run-time: enemies this power's holes killed

  float GetCooldownTimer() const override { return rechargeTime; }
  void ActivatePower() override { powerIsActive = true; }
  bool CheckID(int powerID) const override { return powerInfo && powerInfo->id == powerID; }
  void DeactivatePower() override { powerIsActive = false; }

  void PullEnemiesIn();
  void ExplodeIntoBlackHole();
  Vec3 PullPoint() const;

 protected:
  void onStart() override;
  void update() override;
  void onTriggerEnter(const ContactInfo& contact) override;

 private:
  void setField(float radius, bool on);
};

}  // namespace dl
