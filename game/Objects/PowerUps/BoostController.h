#pragma once
// Boosters in the round: a button per booster kind on the HUD shows the stock. Tapped in planning it
// activates the booster (a ring marks it); the run's start uses it (one taken from the saved stock, its
// use announced on `onBoostUsed`, to which the round's effect is wired); the run's end deactivates it.
// A tap with no stock calls OnError. No booster stays activated after its round.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class Button;
class EventScriptable;
class GameStateVariable;
class Image;
class IntVariable;
class Label;
class PowerUpInfoScriptable;

class BoostController : public Component {
 public:
  GameStateVariable* gamestate = nullptr;
  PowerUpInfoScriptable* powerUpInfo = nullptr;  // the booster (isBooster set)
  Handle<Button> button;
  Handle<Image> icon;
  Handle<Entity> selected;  // shown while the booster is activated
  Handle<Label> amountOwned;
  IntVariable* maxUsesPerWorld = nullptr;  // not read
  EventScriptable* onClickOnBoost = nullptr;
  EventScriptable* onBoostUsed = nullptr;
  IntVariable* amountOfBoostersUsed = nullptr;  // boosters used this round
  BoundEvent<> OnError;

  void ActivateBoost();
  void UseBoost();
  void DeactivateBoost();
  void UpdateAmount();

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  int stock() const;
  Subscription stockSub_;
};

// Which boosters are activated this round (each reads its booster's activation flag).
class BoostActivationHandler : public Component {
 public:
  PowerUpInfoScriptable* hasActivatedSpeedBoost = nullptr;
  PowerUpInfoScriptable* hasActivatedInvincibleBoost = nullptr;
  PowerUpInfoScriptable* hasActivatedTimeBoost = nullptr;

  bool SpeedBoostActivated() const;
  bool InvincibleBoostActivated() const;
  bool TimeBoostActivated() const;
};

}  // namespace dl
