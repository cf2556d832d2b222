#pragma once
// A small real arena for the enemy movers: engine, physics (the project's layer names), tweens, edge
// walls on "Wall" carrying Obstacle, and enemy builders. A stand-in for the enemy's contact handler
// turns obstacle contacts into OnHitObstacle calls on every mover of the entity, as the enemy contact
// rules do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/tween/TweenModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/physics/components/Colliders.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/tween/TweenEngine.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Enemies/Contact/Obstacle.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"
#include "game/Objects/Enemies/Tuning/DutsoSettingsSO.h"
#include "game/Objects/Units/DeathController.h"

namespace dl::test {

inline const std::vector<std::string> kProjectLayers = {"Default", "TransparentFX", "IgnoreRaycast", "Wall", "Water", "UI",
                                                        "Player",  "Enemy",         "Shield",        "Obstacle", "PickUp",
                                                        "Spike",   "Trigger"};
inline constexpr int kWall = 3;
inline constexpr int kEnemy = 7;

class ObstacleForwarder : public Component {
 public:
  int hits = 0;

 protected:
  void onContactEnter(const ContactInfo& c) override {
    Entity* other = c.other.get();
    if (!other || !other->getComponent<Obstacle>()) return;
    ++hits;
    Vec3 n = Vec3{c.normal}.normalized();
    for (auto* m : entity().getComponents<EnemyMovementController>()) m->OnHitObstacle(n);
  }
};

class MoverArena : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;  // one frame = one physics step

  std::shared_ptr<FloatVariable> ratio = std::make_shared<FloatVariable>();
  std::shared_ptr<DutsoSettingsSO> dutso = std::make_shared<DutsoSettingsSO>();
  Engine engine;
  PhysicsModule& physics = engine.addModule<PhysicsModule>();
  TweenModule& tweenStage = engine.addModule<TweenModule>();
  Scene& scene = engine.createScene("Arena");

  void SetUp() override {
    physics.setLayerNames(kProjectLayers);
    ratio->value = 1;
  }

  // A straight wall through a and b.
  Entity* wall(Vec2 a, Vec2 b) {
    Entity* w = scene.createEntity("Wall");
    w->setLayer(kWall);
    w->addComponent<EdgeCollider2D>()->points = {a, b};
    w->addComponent<Obstacle>();
    engine.place(*w);
    return w;
  }

  // An enemy disc at p whose mover T heads along `heading` (through its direction setter). The mover is
  // made, configured by `configure`, then the entity joins the world.
  template <class T, class F>
  T* enemy(Vec2 p, Vec3 heading, F configure, bool alive = true) {
    Entity* e = scene.createEntity("Enemy");
    e->setTag("Enemy");
    e->setLayer(kEnemy);
    e->setPosition({p.x, p.y, 0});
    e->addComponent<Rigidbody2D>();
    e->addComponent<CircleCollider2D>()->radius = 0.3f;
    e->addComponent<DeathController>()->isAlive = alive;
    e->addComponent<ObstacleForwarder>();
    Entity* setter = scene.createEntity("Direction", e);
    setter->setLocalPosition(heading);
    T* m = e->addComponent<T>();
    if constexpr (requires { m->directionSetter; }) m->directionSetter.reset(setter);
    m->planningMovementSpeedMultiplier = ratio.get();
    configure(*m);
    engine.place(*e);
    return m;
  }
  template <class T>
  T* enemy(Vec2 p, Vec3 heading) {
    return enemy<T>(p, heading, [](T&) {});
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kDt);
  }
};

inline ::testing::AssertionResult near(Vec3 a, Vec3 b, float tol = 1e-3f) {
  if ((a - b).length() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

}  // namespace dl::test
