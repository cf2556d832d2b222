/*
 * Creates the parts in a line, ties each to the one before it and counts the living. onCreate
 * fills bodyParts and subscribes to each part's OnDeathAction, and OnDeathOfBodyPart turns those
 * calls into a single OnAllBodyDead. The fight controller draws its next part from the same list,
 * in which dead parts keep their place.
 */
#include "game/Objects/Bosses/Snake/SnakeBossSpawner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/Objects/Bosses/Snake/SnakeBodyController.h"

namespace dl {

void SnakeBossSpawner::onCreate() {
  bodyParts.clear();
  links_.clear();
  Entity* head = snakeHead.get();
  if (!head) {
    log::error("{}: the snake boss has no head to build its chain on", entity().path());
    return;
  }
  const int count = std::max(1, numberOfBodyParts);
  Entity* ahead = head;
  for (int k = 0; k < count; ++k) {
    // Laid out behind the head so the chain starts apart rather than stacked on it.
    Vec3 at = head->position() + Vec3{0, -0.7f * float(k + 1), 0};
    // Parts start 0.7 apart below the head: the first at -0.7, the fifth at -3.5.
    Entity* part = instantiate(snakeBodyPrefab, at, 0, entityPtr());
    SnakeBodyController* body = part ? part->getComponent<SnakeBodyController>() : nullptr;
    if (!body) {
      log::error("{}: the body template '{}' gives no SnakeBodyController", entity().path(), snakeBodyPrefab.name);
      if (part) part->destroy();
      // Stops the build instead of skipping one part; those already made stay linked and are
      // counted.
      break;
    }
    part->setName(part->name() + std::to_string(nameCounter++));
    body->BeginFollowing(ahead);
    bodyParts.emplace_back(body);
    links_.push_back(body->OnDeathAction.add([this](Entity*) { OnDeathOfBodyPart(); }, this, 0, lifetime()));
    ahead = part;
  }
  // Taken from what was really built, which can be fewer than numberOfBodyParts.
  numberOfBodyPartsAlive = int(bodyParts.size());
}

std::vector<SnakeBodyController*> SnakeBossSpawner::BodyParts() const {
  std::vector<SnakeBodyController*> out;
  for (auto& h : bodyParts)
    if (auto* b = h.get()) out.push_back(b);
  return out;
}

SnakeBodyController* SnakeBossSpawner::GetRandomAliveBodypart() const {
  if (bodyParts.empty()) return nullptr;
  for (int i = 0; i < 999; ++i) {
    SnakeBodyController* b = bodyParts[size_t(Engine::current().system<Random>().range(0, int(bodyParts.size())))].get();
    // A dead or lost part just costs a draw, so the living ones stay equally likely.
    if (b && b->isAlive) return b;
  }
  return nullptr;
}

void SnakeBossSpawner::OnDeathOfBodyPart() {
  log::info("Body parts alive before this death: {}", numberOfBodyPartsAlive);
  const int before = numberOfBodyPartsAlive;
  numberOfBodyPartsAlive -= 1;
  // Fires only on the step from 1 to 0: of 5 parts the fifth death sees 1, and a further call
  // would see 0.
  if (before == 1) OnAllBodyDead.invoke();
}

DL_REGISTER_TYPE(SnakeBossSpawner, Component) {
  t.field("snakeBodyPrefab", &SnakeBossSpawner::snakeBodyPrefab);
  t.field("snakeHead", &SnakeBossSpawner::snakeHead);
  t.field("numberOfBodyParts", &SnakeBossSpawner::numberOfBodyParts);
  t.field("numberOfBodyPartsAlive", &SnakeBossSpawner::numberOfBodyPartsAlive);
  t.field("nameCounter", &SnakeBossSpawner::nameCounter);
}

}  // namespace dl
