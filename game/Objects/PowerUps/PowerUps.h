#pragma once
// The kinds of power-up effect, and what each pick-up or booster kind is (its icon colour, draw weight,
// the amounts it carries, its saved unlock/level/stock).
#include <string>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class BoolVariable;
class PlayerPrefIntVariable;
class Random;
class Sprite;
struct PowerUpInfo;

enum class PowerUps : int { SpedUp = 0, NoMovement = 1, Invincible = 2, OneUp = 3, TimeUp = 4, Bits = 5, SlowDownTime = 6 };

class PowerUpInfoScriptable : public Asset {
 public:
  bool isBooster = false;
  Sprite* image = nullptr;          // icon
  Sprite* imageMultiple = nullptr;  // icon for several of it
  int id = 0;
  std::string powerUpRemoteConfigName;  // prefix of its "PickUpSettings" key
  int spawnWeight = 0;
  std::string powerUpName;  // localization key
  std::string title;
  PowerUps powerUp = PowerUps::SpedUp;
  int minimum = 1;
  int maximum = 1;  // exclusive, unless equal to minimum
  PlayerPrefIntVariable* isUnlocked = nullptr;
  PlayerPrefIntVariable* currentLevel = nullptr;
  TemplateRef pickupPrefeb;
  PlayerPrefIntVariable* amountOwned = nullptr;
  BoolVariable* isActivated = nullptr;
  Color backgroundColor{1, 1, 1, 1};

  int AmountOwned() const;
  bool IsUnlocked() const;
  int CurrentLevel() const;
  const std::string& Title() const { return title; }
  // Uniform in [minimum, maximum); minimum when the two are equal, and when maximum is below minimum
  // (a mis-tuned document must not draw outside what the designer allowed).
  int GetRandomAmount(Random& random) const;
  void SetUnlocked();
  void Upgrade();
  void AddAmount(int amount);
  void FillFromRemoteConfig(const PowerUpInfo& settings);
  std::string toString() const override;
};

}  // namespace dl
