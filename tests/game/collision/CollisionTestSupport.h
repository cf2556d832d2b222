#pragma once
// A small headless world for the contact tests: an engine with physics, one scene, entity builders, a
// stand-in for the path runner, and a stand-in enemy contact rule.
#include <gtest/gtest.h>

#include "tests/BoundCallSupport.h"

#include <any>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Enemies/Contact/AttackCollisionController.h"
#include "game/Objects/Enemies/Contact/IEnemyShield.h"
#include "game/Objects/Enemies/Contact/ISwordShield.h"
#include "game/Objects/Enemies/Contact/Obstacle.h"
#include "game/Objects/Enemies/Contact/WallSpike.h"
#include "game/Objects/Player/Collision/BasicPlayerCollision.h"
#include "game/Objects/Units/DeathController.h"

namespace dl::test {

inline constexpr int kWallLayer = 1;
inline constexpr int kPlayerLayer = 2;

// Does what the path runner does in one physics step of a run: heads for the next point at `speed`,
// lets the collision handler override it, faces the motion.
class StubRunner : public Component {
 public:
  Vec2 heading{1, 0};
  float speed = 4;
  bool running = true;
  int doneCount = 0;
  BasicPlayerCollision* collision = nullptr;

 protected:
  void onCreate() override {
    collision = getComponent<BasicPlayerCollision>();
    sub_ = collision->OnDoneMovement().add([this] { ++doneCount; running = false; });
  }
  void fixedUpdate() override {
    if (!running) return;
    Vec3 pos = entity().position();
    float step = speed * time().fixedDeltaTime;
    Vec3 delta{heading.x * step, heading.y * step, 0};
    Vec3 target{pos.x + delta.x, pos.y + delta.y, pos.z};
    Vec3 over = collision->CalculateCollide(delta);
    entity().setPosition(over == Vec3{} ? target : over);
    entity().setRotation(std::atan2(delta.y, delta.x) * 57.29578f);
  }

 private:
  Subscription sub_;
};

// An enemy's contact rule with a fixed verdict; OnDeath goes to the enemy's DeathController.
class FixedVerdict : public AttackCollisionController {
 public:
  CollisionResult verdict = CollisionResult::SuccesfullHit;
  int asked = 0;
  bool lastInvincible = false;
  CollisionResult CalculateCollision(Vec3, Vec3, Entity*, bool isInvincible) override {
    ++asked;
    lastInvincible = isInvincible;
    auto* d = getComponent<DeathController>();
    return d && !d->IsAlive() ? CollisionResult::Nothing : verdict;  // the dead are passed through
  }
  void OnDeath(Entity* hitBy) override {
    if (auto* d = getComponent<DeathController>()) d->OnDeath(hitBy);
  }
};

class FakeShield : public Component, public IEnemyShield {
 public:
  float factor = 2;
  float OnHit() override { return factor; }
  void OnHitDone() override {}
};

class FakeSwordShield : public Component, public IEnemyShield, public ISwordShield {
 public:
  std::vector<Entity*> entered;
  float OnHit() override { return 1; }
  void OnHitDone() override {}
  void OnObjectEnterShield(Vec3, Entity* obj) override { entered.push_back(obj); }
};

class Arena : public ::testing::Test {
 protected:
  // The assets outlive the engine, as data assets outlive scenes.
  std::shared_ptr<IntVariable> lives = std::make_shared<IntVariable>();
  std::shared_ptr<BoolVariable> canDestroy = std::make_shared<BoolVariable>();
  std::shared_ptr<EventObjectScriptable> onHit = std::make_shared<EventObjectScriptable>();
  std::shared_ptr<EventObjectScriptable> onDie = std::make_shared<EventObjectScriptable>();
  std::vector<std::any> hitPayloads, diePayloads;
  Subscription hitSub = onHit->AddListener([this](const std::any& a) { hitPayloads.push_back(a); });
  Subscription dieSub = onDie->AddListener([this](const std::any& a) { diePayloads.push_back(a); });
  Engine engine;
  PhysicsModule& physics = engine.addModule<PhysicsModule>();
  Scene& scene = engine.createScene("Arena");

  Entity* player = nullptr;
  BasicPlayerCollision* collision = nullptr;
  DeathController* death = nullptr;
  StubRunner* runner = nullptr;

  Entity* at(const char* name, Vec2 p, Entity* parent = nullptr) {
    Entity* e = scene.createEntity(name, parent);
    e->setPosition({p.x, p.y, 0});
    return e;
  }
  // A vertical wall at x from y -5 to 5; `spiked` adds the spike teeth.
  Entity* wall(float x, bool spiked = false) {
    Entity* w = at(spiked ? "SpikeWall" : "Wall", {x, 0});
    w->setLayer(kWallLayer);
    w->addComponent<EdgeCollider2D>()->points = {{0, -5}, {0, 5}};
    w->addComponent<Obstacle>();
    if (spiked) w->addComponent<WallSpike>();
    engine.place(*w);
    return w;
  }
  // The creature at `p` heading along +x, lives from `lives`, crashes cost a life (as the round scene binds).
  void makePlayer(Vec2 p, int startLives = 3, bool withRunner = true) {
    player = at("Player", p);
    player->setTag("Player");
    player->setLayer(kPlayerLayer);
    player->addComponent<Rigidbody2D>();
    player->addComponent<CircleCollider2D>()->radius = 0.3f;
    death = player->addComponent<DeathController>();
    death->livesVar = lives.get();
    death->OnDieScriptable = onDie.get();
    collision = player->addComponent<BasicPlayerCollision>();
    collision->obstacleMask = 1u << kWallLayer;
    collision->canDestroyEnemies = canDestroy.get();
    collision->onSuccesfulHit = onHit.get();
    bindCall(collision->OnCrashEvent, death, "OnLoseLife");
    if (withRunner) runner = player->addComponent<StubRunner>();
    lives->value = startLives;
    engine.place(*player);
  }
  // An enemy disc with a fixed verdict (and a DeathController that starts alive).
  Entity* enemy(Vec2 p, CollisionResult verdict, float radius = 0.3f) {
    Entity* e = at("Enemy", p);
    e->setTag("Enemy");
    e->addComponent<Rigidbody2D>();
    e->addComponent<CircleCollider2D>()->radius = radius;
    e->addComponent<FixedVerdict>()->verdict = verdict;
    e->addComponent<DeathController>()->OnDieScriptable = onDie.get();
    engine.place(*e);
    return e;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(0.02f);
  }
  float px() const { return player->position().x; }
};

}  // namespace dl::test
