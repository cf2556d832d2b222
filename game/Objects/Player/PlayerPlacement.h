#pragma once
// Placement helpers: put the creature (the entity tagged "Player") where an entity stands, and report
// things entering a trigger area (the movement tutorial's targets).
#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"

namespace dl {

// Moves the player to this entity's position and rotation when created.
class MovePlayerToStartingPosition : public Component {
 protected:
  void onCreate() override;
};

// Moves the player to this entity's position and rotation whenever enabled.
class MovePlayerToPosition : public Component {
 protected:
  void onEnable() override;
};

class MovementPositionController : public Component {
 public:
  BoundEvent<> OnEnter;

 protected:
  void onTriggerEnter(const ContactInfo&) override { OnEnter.invoke(); }
};

// Gives the player entity this one's position and rotation; false when there is none.
bool movePlayerTo(const Entity& place);

}  // namespace dl
