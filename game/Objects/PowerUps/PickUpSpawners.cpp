/*
 * Counts down to the next pick-up and places it. Creation builds the weighted draw and subscribes
 * to changes of the interval, each of which rebuilds the draw from the current weights. Every
 * frame update() runs the countdown and, once it is due and nothing blocks it, spawn() picks a
 * point, draws a kind and instantiates it there.
 */
#include "game/Objects/PowerUps/PickUpSpawners.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/HelperScripts/Pools/WeightedRandom.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/PowerUps/PowerUps.h"

namespace dl {

PickUpSpawners::PickUpSpawners() = default;
PickUpSpawners::~PickUpSpawners() = default;

void PickUpSpawners::onCreate() {
  canSpawnPickup = true;
  if (!spawnPositionParent) spawnPositionParent.reset(engine().findWithTag("SpawnPositions"));
  lastSpawn = timeBetweenSpawns ? timeBetweenSpawns->value : 0;
  if (!weightedRandom) UpdateInformation();
  // A changed interval leaves the running countdown alone: lastSpawn takes the new length only
  // after the next spawn attempt.
  if (timeBetweenSpawns)
    intervalChanged_ = timeBetweenSpawns->OnValueChangedCallbacks.add([this] { UpdateInformation(); }, this, 0, lifetime());
}

void PickUpSpawners::onDestroy() { intervalChanged_.reset(); }

void PickUpSpawners::UpdateInformation() {
  std::vector<Weight> weights;
  for (PowerUpInfoScriptable* p : pickups) {
    if (!p) continue;
    int w = p->spawnWeight;
    if (p->minimum > p->maximum) {
      log::error("{}: {} has minimum {} above maximum {}: it is not spawned", entity().path(), p->name(), p->minimum,
                 p->maximum);
      w = 0;
    }
    // A mis-tuned kind stays in the list with weight 0, so it adds nothing to the total.
    weights.push_back(Weight{p, w});
  }
  // An existing draw object is updated in place, so other holders of the shared pointer see the
  // new weights too.
  if (weightedRandom) weightedRandom->UpdateWeights(std::move(weights));
  else weightedRandom = std::make_shared<WeightedRandom>(std::move(weights));
  // New weights deserve a new report, since DrawPickUp logs an empty draw once and then stays
  // quiet.
  reportedEmpty_ = false;
}

PowerUpInfoScriptable* PickUpSpawners::DrawPickUp() {
  if (!weightedRandom || weightedRandom->totalNumberOfWeights <= 0) {
    if (!reportedEmpty_)
      log::error("{}: the pick-up weights add up to nothing: no pick-up is spawned", entity().path());
    reportedEmpty_ = true;
    return nullptr;
  }
  return weightedRandom->GetRandomObject<PowerUpInfoScriptable*>();
}

void PickUpSpawners::update() {
  if (!levelStarted || !levelStarted->value) return;
  lastSpawn -= time().deltaTime;
  // The countdown goes on below 0 while spawning is blocked or paused, so an overdue pick-up
  // appears in the first frame that allows it.
  if (!canSpawnPickup || (isPaused && isPaused->value) || lastSpawn > 0) return;
  spawn();
  // Starts a full interval again even if spawn() placed nothing; the overshoot is not carried
  // over, so -0.01 becomes 20 with a 20 s interval.
  lastSpawn = timeBetweenSpawns ? timeBetweenSpawns->value : 0;
}

void PickUpSpawners::spawn() {
  // The arena (and its spawn points) is placed by the level after the round scene loaded.
  if (!spawnPositionParent) spawnPositionParent.reset(engine().findWithTag("SpawnPositions"));
  Entity* parent = spawnPositionParent.get();
  if (!parent) return;
  std::vector<Entity*> points;
  for (Entity* c : parent->children())
    if (c && !c->isDestroyed()) points.push_back(c);
  if (points.empty()) return;
  Random& random = engine().system<Random>();
  Entity* point = points[random.below(static_cast<uint32_t>(points.size()))];
  PowerUpInfoScriptable* kind = DrawPickUp();
  if (!kind) return;
  Vec3 offset = random.insideUnitSphere();
  float len = offset.length();
  // The zero check avoids a division by 0. The direction has length 1 in three dimensions but only
  // x and y are used, so the shift is at most 1: (0.6, 0, 0.8) moves the pick-up 0.6 along x.
  if (len > 0) offset = offset * (1.0f / len);
  Vec3 at = point->position();
  at.x += offset.x;
  at.y += offset.y;
  if (!instantiate(kind->pickupPrefeb, at, point->rotation(), entityPtr()))
    log::error("{}: the pick-up {} could not be placed", entity().path(), kind->name());
}

DL_REGISTER_TYPE(PickUpSpawners, Component) {
  t.field("pickups", &PickUpSpawners::pickups);
  t.field("levelStarted", &PickUpSpawners::levelStarted);
  t.field("canSpawnPickup", &PickUpSpawners::canSpawnPickup);
  t.field("isPaused", &PickUpSpawners::isPaused);
  t.field("timeBetweenSpawns", &PickUpSpawners::timeBetweenSpawns);
  t.field("spawnPositionParent", &PickUpSpawners::spawnPositionParent);
  t.field("lastSpawn", &PickUpSpawners::lastSpawn);
  t.method("UpdateInformation", &PickUpSpawners::UpdateInformation);
}

}  // namespace dl
