#pragma once
// The starting values of the player profile, as the "PlayerDefaults" configuration document gives them
// (read in game/Objects/Configuration/Readers/ConfigDocuments.h, applied by
// PlayerInformationScriptable::SetDefaults).
#include <string>

namespace dl {
namespace VMRemoteConfig {

// "PlayerDefaults".
struct PlayerDefaults {
  std::string name;
  int expLevelStep = 0;
  float speedMultiplier = 0;
  float staminMultiplier = 0;
  int healthBaseState = 0;
  int staminaBaseState = 0;
  int speedBaseState = 0;
  int staminaMaxState = 0;
  int speedMaxState = 0;
  int healthMaxState = 0;
};

}  // namespace VMRemoteConfig
}  // namespace dl
