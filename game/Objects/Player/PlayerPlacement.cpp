/*
 * Copies the position and rotation of the entity a component sits on onto the one tagged "Player",
 * at creation for one component and at each enabling for the other.
 */
#include "game/Objects/Player/PlayerPlacement.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

bool movePlayerTo(const Entity& place) {
  Engine* engine = Engine::currentOrNull();
  // With no engine running, the lookup ends in the same warning and false result as a missing
  // player.
  Entity* player = engine ? engine->findWithTag("Player") : nullptr;
  if (!player) {
    log::warn("Could not find Player");
    return false;
  }
  player->setPosition(place.position());
  player->setRotation(place.rotation());
  return true;
}

void MovePlayerToStartingPosition::onCreate() { movePlayerTo(entity()); }
void MovePlayerToPosition::onEnable() { movePlayerTo(entity()); }

DL_REGISTER_TYPE(MovePlayerToStartingPosition, Component) {}
DL_REGISTER_TYPE(MovePlayerToPosition, Component) {}
DL_REGISTER_TYPE(MovementPositionController, Component) { t.field("OnEnter", &MovementPositionController::OnEnter); }

}  // namespace dl
