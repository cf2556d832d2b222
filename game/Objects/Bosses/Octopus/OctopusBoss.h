#pragma once
// The octopus boss: a body with arms of segments, drawn as lines from the body through the segments.
// Everything starts armoured; one segment at a time is opened. Each kill opens the same stage of the
// next arm; after the last arm the stage moves one segment inward; when no stage is left the body's own
// shield drops. A segment that is missing or already dead is passed over as if killed, so the fight
// never waits on a segment that cannot be struck.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/Objects/Enemies/Contact/AttackCollisionController.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"

namespace dl {

class DeathController;
class FloatVariable;
class LineRenderer;

struct OctobusArmHolder {
  std::vector<Handle<Entity>> armParts;  // the arm's segments by stage index
  bool operator==(const OctobusArmHolder& o) const { return armParts == o.armParts; }
  static std::vector<RecordField<OctobusArmHolder>> fields() {
    return {RecordField<OctobusArmHolder>::make("armParts", &OctobusArmHolder::armParts)};
  }
};

class OctopusBossArmController : public Component {
 public:
  Vec3 initialPosition{};
  Vec3 target{};
  float movementSpeed = 1;
  float maxMovement = 1;
  Handle<Entity> shield;
  Handle<Entity> openMark;  // shown while the segment is open (its look)
  bool isArmAttackable = false;
  FloatVariable* ratioPlanningAmount = nullptr;
  std::string openTag = "Enemy";  // the tag an opened segment takes (closed ones are not struck)

  bool IsArmAttackable() const { return isArmAttackable; }
  void DeactivateShield();

 protected:
  void onCreate() override;
  void update() override;

 private:
  void pickTarget();
};

class OctopusBossMovementController : public EnemyMovementController {
 public:
  std::vector<OctobusArmHolder> arms;
  std::vector<Handle<LineRenderer>> armLines;
  Vec3 target{};
  float movementSpeed = 1;
  int currentArmIndex = 0;
  int currentStageIndex = 1;
  Handle<DeathController> deathController;
  Handle<Entity> shield;
  Handle<Entity> movementPositionParent;
  FloatVariable* ratioPlanningAmount = nullptr;
  std::string openTag = "Enemy";

  bool CanBeAttacked() const;
  void GoToNextArm();
  // The segment now open (nullptr once the body is open, or before the fight started).
  Entity* openSegment() const;
  bool started() const { return started_; }

  void SetDirection(Vec3 d) override { direction = flattenedNormal(d); }
  void MoveUpdate() override;
  void Setup() override {}
  void OnHitObstacle(Vec3 normal) override { direction = flattenedNormal(normal); }

 protected:
  void onStart() override;
  void update() override { MoveUpdate(); }

 private:
  void redrawArms();
  void pickTarget();
  // Opens the segment at the current arm and stage, passing over missing and dead ones; drops the
  // body's shield when none is left.
  void openNext(bool advanceFirst);
  void openBody();
  Subscription openLink_;
  Handle<Entity> open_;
  bool started_ = false;
  bool bodyOpen_ = false;
};

class OctopusBossCollisionController : public AttackCollisionController {
 public:
  Handle<DeathController> deathController;
  Handle<OctopusBossMovementController> movementController;

  CollisionResult CalculateCollision(Vec3 position, Vec3 movementDirection, Entity* coll, bool isInvincible) override;
  void OnDeath(Entity* hitBy) override;

 protected:
  void onCreate() override;

 private:
  std::array<PhysicsHit, 10> hits_{};
};

}  // namespace dl
