#pragma once
// Lives and death of a unit: the creature and every enemy. Losing a life starts a protection of
// `invicibilityTimer` seconds in which further losses are ignored; running out of lives or being killed
// announces the death through OnDie (design-time list, then the code callbacks) and OnDieScriptable.
//
// A death is announced at most once until the unit is made alive again (SetAlive(true)) or gets lives
// back (SetLives / AddHeart above 0): two causes in one step, or hits on a unit already out of lives,
// do not count twice.
#include <memory>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class EventObjectScriptable;
class EventScriptable;
class IntVariable;

class DeathController : public Component {
 public:
  bool isAlive = true;
  EventObjectScriptable* OnDieScriptable = nullptr;
  EventScriptable* OnLifeLostScriptable = nullptr;  // called for every life actually lost
  BoundEvent<> OnDie;
  IntVariable* livesVar = nullptr;     // a private one is made when created if none is set
  IntVariable* maxLivesVar = nullptr;  // no upper bound for AddHeart when not set
  float invicibilityTimer = 1;         // seconds of protection after a lost life
  float invicTimer = 0;
  bool invic = false;
  // Run-time listeners of OnDie (spawners, movement controllers), called after the design-time list.
  CallbackList<> OnDieCallbacks;

  bool IsAlive() const { return isAlive; }
  void SetAlive(bool status);
  void SetLives(int amount);
  void AddHeart(int amount);
  int Lives() const;

  void OnLoseLife();
  // Dies struck by `killedBy`: the channel gets a TwoObject (attackee = killedBy, attacked = this entity).
  void Kill(Entity* killedBy);
  // Dies by itself: the channel gets no payload.
  void SelfDestruct();
  // Kill(obj) when obj is tagged "Player"; nothing otherwise.
  void OnDeath(Entity* obj);

  bool deathAnnounced() const { return announced_; }

 protected:
  void onCreate() override;
  void update() override;

 private:
  void announce(Entity* killedBy, bool withPayload);
  void livesRestored();
  std::shared_ptr<IntVariable> ownLives_;
  bool announced_ = false;
};

}  // namespace dl
