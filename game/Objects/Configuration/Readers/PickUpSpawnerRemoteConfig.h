#pragma once
// "<prefix>PickUpSettings" per pick-up kind and "GlobalPickUpSpawnerSettings" -> the kinds' weights and
// amounts, the spawn interval and the pick-ups' lifetime. Applied once, when the selected source has
// its settings. The weights are written before the interval, whose change makes spawners redraw.
#include <vector>

#include "game/Objects/Configuration/Readers/ConfigReader.h"

namespace dl {

class FloatVariable;
class PowerUpInfoScriptable;

class PickUpSpawnerRemoteConfig : public ConfigReader {
 public:
  static constexpr float kDefaultTimeBetweenSpawns = 20, kDefaultLifetime = 10;
  FloatVariable* pickUpSpawnerTimeBetweenSpawns = nullptr;
  FloatVariable* pickUpLifetimeTime = nullptr;
  std::vector<PowerUpInfoScriptable*> powerUps;

  Routine Load() override { return applyOnce(0.2f); }
  void GetConfigSettings();

 protected:
  void apply() override { GetConfigSettings(); }
};

}  // namespace dl
