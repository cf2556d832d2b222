#pragma once
// Player powers: the equipped one charges while the level runs (and a little with every kill), is armed
// by the power button in planning and acts during the following dash run; the end of that run spends it.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/components/PhysicsModule.h"

namespace dl {

class AbstractAudioHolder;
class FadeGroup;
class Image;
class BoolVariable;
class EventScriptable;
class FloatVariable;
class GameStateVariable;
class PlayerPrefBoolVariable;
class PlayerPrefIntVariable;
class Sprite;

class PlayerPowersInfoScriptable : public Asset {
 public:
  std::string powerName;  // shown on the power button
  int id = 0;
  PlayerPrefBoolVariable* isUnlocked = nullptr;
  Sprite* image = nullptr;  // the power's icon
  Color backgroundColor{1, 1, 1, 1};
  int cooldownTime = 20;  // seconds
  AbstractAudioHolder* armSound = nullptr;  // played on the creature when the power is armed
  std::string description;                  // localization key of what it does (the power shop)
  void ApplyBuy();
};

class PlayerPowerHolder : public Asset {
 public:
  std::vector<PlayerPowersInfoScriptable*> allPlayerPowers;
  PlayerPowersInfoScriptable* GetPowerSOFromID(int id) const;
};

class IPlayerPower {
 public:
  virtual ~IPlayerPower() = default;
  virtual float GetCooldownTimer() const = 0;  // the charge time, seconds
  virtual void ActivatePower() = 0;
  virtual bool CheckID(int powerID) const = 0;
  virtual void DeactivatePower() = 0;
  // Strictly more charged than the charge time.
  bool CheckRechargeTime(float activateTimer) const { return GetCooldownTimer() < activateTimer; }
};

class PlayerPowerLoader : public Component {
 public:
  std::vector<IPlayerPower*> playerPowers;  // every power component of its entity, found when created
  IPlayerPower* GetPower(int power) const;

 protected:
  void onCreate() override;
};

class PlayerPowerHandler : public Component {
 public:
  GameStateVariable* gameState = nullptr;
  Handle<PlayerPowerLoader> playerPowerLoader;
  IPlayerPower* activatedPower = nullptr;
  int currentPowerID = 0;
  PlayerPowerHolder* playerPowerInfo = nullptr;
  PlayerPrefIntVariable* selectedPowerId = nullptr;
  FloatVariable* cooldownProgress = nullptr;  // the charge as a fraction of the charge time
  float progressAmountPerKill = 0.1f;
  BoolVariable* isPaused = nullptr;  // the charge grows only while this is true
  EventScriptable* powerDeactivated = nullptr;
  float cooldownTimer = 0;  // seconds charged
  bool powerUsed = false;   // armed
  BoundEvent<> OnArmedChanged;  // armed or disarmed by the button, or spent (the power's background)

  void ActivatePower();
  void DeactivatePowers();
  void OnKill();
  void SetCooldownTimer(float amount);

 protected:
  void onStart() override;
  void update() override;
};

// Places a bomb at the creature while armed; each call places one more.
class BombPlayerPower : public Component, public IPlayerPower {
 public:
  PlayerPowersInfoScriptable* info = nullptr;
  bool isPowerActivated = false;
  TemplateRef bombPrefab;

  float GetCooldownTimer() const override { return info ? static_cast<float>(info->cooldownTime) : 0; }
  void ActivatePower() override { isPowerActivated = true; }
  bool CheckID(int powerID) const override { return info && info->id == powerID; }
  void DeactivatePower() override { isPowerActivated = false; }
  void PlaceBomb();
};

// The bomb: when it first runs, kills what lies on `enemyMask` within `radius` (at most 30 colliders
// found), each living unit once, with itself as the killer; then shows its explosion and goes.
class BombPlayerPowerInstanceController : public Component {
 public:
  static constexpr int kMaxHits = 30;
  float radius = 1;
  std::array<PhysicsHit, kMaxHits> hits{};
  std::vector<std::string> enemyMask;  // names of the layers searched (none: nothing is found)
  TemplateRef explosionEffect;
  int killed = 0;  // run-time: units this bomb killed

 protected:
  void onStart() override;
};

// Time stop: while armed the world stands still during the run (the planning-speed handler fades the
// world to 0 instead of 1 while `addTimePowerActive` is set).
class AddTimePlayerPower : public Component, public IPlayerPower {
 public:
  PlayerPowersInfoScriptable* powerInfo = nullptr;
  bool isPowerActivated = false;
  BoolVariable* addTimePowerActive = nullptr;
  float rechargeTime = 20;

  float GetCooldownTimer() const override { return rechargeTime; }
  void ActivatePower() override;
  bool CheckID(int powerID) const override { return powerInfo && powerInfo->id == powerID; }
  void DeactivatePower() override;
};

// Flag powers: while armed their flag is set, and the flag's reader acts for the whole run (the run
// speed takes the power-up bonus; the creature passes through shields unharmed).
class PlayerFlagPower : public Component, public IPlayerPower {
 public:
  PlayerPowersInfoScriptable* powerInfo = nullptr;
  float rechargeTime = 20;

  float GetCooldownTimer() const override { return rechargeTime; }
  bool CheckID(int powerID) const override { return powerInfo && powerInfo->id == powerID; }

 protected:
  static void write(BoolVariable* flag, bool on);
};

class PlayerInvinciblePower : public PlayerFlagPower {
 public:
  BoolVariable* invinciblePowerActive = nullptr;
  void ActivatePower() override { write(invinciblePowerActive, true); }
  void DeactivatePower() override { write(invinciblePowerActive, false); }
};

class PlayerSpeedUpPower : public PlayerFlagPower {
 public:
  BoolVariable* speedPowerActive = nullptr;
  void ActivatePower() override { write(speedPowerActive, true); }
  void DeactivatePower() override { write(speedPowerActive, false); }
};

// The power button's look: its fill follows the charge and it can be pressed once fully charged; it
// takes the equipped power's colour and name, and shows when the power is armed. With no power
// equipped (or an id no power answers) it is hidden.
class PlayerPowerUIController : public Component {
 public:
  FloatVariable* cooldownProgress = nullptr;
  Handle<Entity> fill;         // scaled along x by the charge
  Handle<Entity> readyMark;    // shown once charged
  Handle<Entity> label;        // its Label shows the equipped power's name
  Handle<Entity> armedMark;    // shown while the power is armed
  Handle<PlayerPowerHandler> handler;
  PlayerPowerHolder* powers = nullptr;
  PlayerPrefIntVariable* selectedPowerId = nullptr;
  bool buttonActive = false;

 protected:
  void onStart() override;
  void update() override;
};

// A background in the equipped power's colour while it is armed: ToggleBackgroundColor() fades it to the
// power's colour or back to `defaultColor`; RemoveBackground() sets the default at once. Boosters can
// use it too.
class PlayerpowerBackground : public Component {
 public:
  Handle<Image> background;  // default: the image on this entity
  Handle<FadeGroup> group;   // default: the group on this entity
  float fadeTime = 0.4f;
  Color defaultColor{0, 0, 0, 0};
  PlayerPowerHolder* powers = nullptr;
  PlayerPrefIntVariable* selectPowerId = nullptr;
  PlayerPowersInfoScriptable* currentPower = nullptr;
  bool powerActive = false;

  void ToggleBackgroundColor();
  void RemoveBackground();
  Handle<PlayerPowerHandler> handler;  // FollowArmed's
  // Follows the handler: the power's colour while armed, the default otherwise.
  void FollowArmed();

 protected:
  void onCreate() override;
};

}  // namespace dl
