#pragma once
// Pick-ups in the round: every `timeBetweenSpawns` seconds after the level started, one kind drawn by
// weight is placed near a spawn point chosen uniformly (the children of the "SpawnPositions" entity).
// A kind whose amounts are mis-tuned (minimum above maximum) is left out of the draw; with no weight
// left nothing spawns. Both are logged.
#include <memory>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class BoolVariable;
class FloatVariable;
class PowerUpInfoScriptable;
class WeightedRandom;

class PickUpSpawners : public Component {
 public:
  std::vector<PowerUpInfoScriptable*> pickups;
  BoolVariable* levelStarted = nullptr;
  bool canSpawnPickup = false;
  BoolVariable* isPaused = nullptr;
  FloatVariable* timeBetweenSpawns = nullptr;
  Handle<Entity> spawnPositionParent;  // looked up by the tag "SpawnPositions" when not set
  float lastSpawn = 0;                 // countdown to the next spawn
  std::shared_ptr<WeightedRandom> weightedRandom;

  PickUpSpawners();
  ~PickUpSpawners() override;
  // Rebuilds the draw from the current weights of `pickups`.
  void UpdateInformation();
  // The kind the next draw gives (nullptr when nothing can be drawn).
  PowerUpInfoScriptable* DrawPickUp();

 protected:
  void onCreate() override;
  void update() override;
  void onDestroy() override;

 private:
  void spawn();
  Subscription intervalChanged_;
  bool reportedEmpty_ = false;
};

}  // namespace dl
