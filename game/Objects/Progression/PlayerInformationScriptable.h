#pragma once
// The player profile: rank, experience, stat points and the points spent on speed, stamina and health,
// with the base values and multipliers that turn them into the figures a round uses. Persisted numbers
// are PlayerPref value assets; every derived value re-reads them from the preferences store.
// Health is counted in units of one fifth of a life.
#include <cstdint>

#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"

namespace dl {

class PlayerPrefIntVariable;
class PlayerPrefFloatVariable;
class FloatVariable;
class IntVariable;
class EventScriptable;
namespace VMRemoteConfig {
struct PlayerDefaults;
}

// The stat a profile control stands for.
enum class ePlayerStats : int32_t { SPEED = 0, STAMINA = 1, HEALTH = 2 };

class PlayerInformationScriptable : public Asset {
 public:
  PlayerPrefIntVariable* currentRank = nullptr;
  PlayerPrefFloatVariable* totalExp = nullptr;   // experience toward the next rank
  PlayerPrefIntVariable* availablePoints = nullptr;
  int expRankStepAmount = 500;
  EventScriptable* OnLevelUp = nullptr;          // rank-up channel; the profile itself never calls it
  int levelsReceived = 0;                        // ranks gained by the latest award (not persisted)
  CallbackList<> OnExpGained;
  PlayerPrefIntVariable* staminaStat = nullptr;
  FloatVariable* baseStamina = nullptr;
  float staminaMultiplier = 1;
  PlayerPrefIntVariable* speedStat = nullptr;
  float speedMultiplier = 1;
  FloatVariable* baseSpeed = nullptr;
  PlayerPrefIntVariable* healthStat = nullptr;
  int baseHealth = 3;
  Asset* skinHolder = nullptr;                   // the skin catalogue (SkinHolder)
  PlayerPrefIntVariable* chosenSkin = nullptr;
  IntVariable* maxStaminaUpgrades = nullptr;     // cap of base stamina + stamina points
  IntVariable* maxSpeedUpgrades = nullptr;       // cap of base speed + speed points
  IntVariable* maxHealthUpgrades = nullptr;      // cap of base health + health points, in health units

  // (baseStamina + stored staminaStat) x staminaMultiplier: the stamina of one planning phase.
  float StaminaAmount() const;
  // staminaMultiplier x maxStaminaUpgrades: the full scale of the stamina gauge.
  float MaxStaminaAmount() const;
  // (baseSpeed + stored speedStat) x speedMultiplier: the dash speed, world units per second.
  float SpeedAmount() const;
  // (stored healthStat + baseHealth) / 5, integer division: the lives at the start of a round.
  int HealthBoost() const;
  int MaxHealthWithUpgrades() const;
  // 0 for i < 0; else floor(i * i * expRankStepAmount) in single precision.
  int GetExpReqForLevel(int i) const;
  int NextLevelReq() const;
  int PrevLevelReq() const;
  bool HasStatPoints() const;
  int LevelsWon() const { return levelsReceived; }

  // Experience: stored totalExp += exp, then the rank-ups it pays for, then OnExpGained.
  void AddExp(float exp);
  void UpdateExp();
  // Rank, points, experience and the three stats back to their defaults (the skin stays).
  void ResetData();
  void ResetLevelButton() { ResetData(); }
  // Spends one stat point; refused (false, logged) when there is none, so points never go negative.
  bool UseStatPoint();
  void ReturnStatPoint();
  void ImproveSpeed();
  // The refund: every spent point back into the available points, then OnExpGained.
  void ReinitStats();
  // The persisted points of one stat (nullptr when not set).
  PlayerPrefIntVariable* StatValue(ePlayerStats stat) const;
  // The "PlayerDefaults" document: multipliers, base values and caps (not its name or curve step).
  void SetDefaults(const VMRemoteConfig::PlayerDefaults& d);

  // Stored values (0 with a logged error when the reference is missing).
  int StoredRank() const;
  int StoredAvailablePoints() const;
  int StoredStaminaStat() const;
  int StoredSpeedStat() const;
  int StoredHealthStat() const;
  int StoredChosenSkin() const;
  float StoredTotalExp() const;
};

}  // namespace dl
