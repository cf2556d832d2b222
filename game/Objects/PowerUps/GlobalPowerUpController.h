#pragma once
// The round's power-up effects. The flags last for the current dash run (the path runner clears them
// at every game-state write); time, lives and Bits are added at once.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class CoinManager;
class DeathController;
class FloatVariable;

class GlobalPowerUpController : public Component {
 public:
  bool spedUp = false;
  bool nomovement = false;
  bool invicible = false;
  Handle<DeathController> playerDeathController;  // the creature's, found by the tag "Player" when not set
  FloatVariable* timeLeft = nullptr;              // the round clock's seconds left
  CoinManager* coinManager = nullptr;             // the Bits wallet

  void Reset();
  void AddTime(float amount);
  void Add1Bit();
  void AddHealth(float amount);
  void AddBits(float amount);

 protected:
  void onStart() override;
};

}  // namespace dl
