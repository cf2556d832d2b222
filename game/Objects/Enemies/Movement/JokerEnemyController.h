#pragma once
// An enemy that keeps changing how it moves: in its joker form it uses its own movement controller and
// shows the joker look; every period (world-speed scaled) it either borrows one of the other kinds on the
// entity (`movementTypes`, each with its look in `rendererPerType`) or returns to the joker form.
//
// Looks are entities (a child holding the shapes of one look), shown and hidden by activating them.
// On a return to the joker form the kind used last stays enabled beside the joker's own controller
// until the next change: both then move the body, in the engine's update order.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class EnemyMovementController;
class Entity;
class FloatVariable;
class ParticleEmitter;

class JokerEnemyController : public Component {
 public:
  Handle<EnemyMovementController> currentEnemyType;        // the borrowed kind now enabled (run-time)
  Handle<EnemyMovementController> jokerMovementController;  // the joker's own
  std::vector<Handle<EnemyMovementController>> movementTypes;
  FloatVariable* planningRatio = nullptr;  // the world speed ratio
  Handle<Entity> jokerRenderer;
  std::vector<Handle<Entity>> rendererPerType;
  Handle<Entity> currentRenderer;  // the kind look now shown (run-time)
  Handle<ParticleEmitter> changeEffect;
  int currentIndex = 0;
  bool isJokerForm = false;
  float timeBetweenChanges = 2;
  float varianceForTime = 1;
  float changeTimer = 0;

  // Switch-over to kind k: hides the joker look, disables the borrowed kind in use, enables kind k and
  // hides the kind look shown.
  void DeactiveType(int k);

 protected:
  void onCreate() override;
  void update() override;

 private:
  void activateType(int i);
  void enterJokerForm();
  void playChangeEffect();
  int typeCount() const { return static_cast<int>(movementTypes.size()); }
};

}  // namespace dl
