#pragma once
// A small real arena for the enemy contact rules: engine, physics with the project's layers, tweens, the
// project's enemy templates and assets, walls carrying Obstacle, and the creature with its real contact
// handler, moved along +x each physics step the way the path runner moves it.
#include <gtest/gtest.h>

#include "tests/BoundCallSupport.h"

#include <any>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/TweenModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/tween/TweenEngine.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Enemies/Contact/Obstacle.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"
#include "game/Objects/Player/Collision/BasicPlayerCollision.h"
#include "game/Objects/Units/DeathController.h"
#include "tests/SourceTree.h"

namespace dl::test {

inline const std::vector<std::string> kContactLayers = {"Default", "TransparentFX", "IgnoreRaycast", "Wall", "Water",
                                                        "UI",      "Player",        "Enemy",         "Shield", "Obstacle",
                                                        "PickUp",  "Spike",         "Trigger"};
inline constexpr int kWallLayer = 3;
inline constexpr int kPlayerLayer = 6;

// Moves the creature along `heading` at `speed` every physics step, letting the contact handler
// override the position, as the path runner does while it runs a chain.
class LineRunner : public Component {
 public:
  Vec2 heading{1, 0};
  float speed = 4;
  bool running = true;
  int doneCount = 0;

 protected:
  void onCreate() override {
    collision_ = getComponent<BasicPlayerCollision>();
    sub_ = collision_->OnDoneMovement().add([this] { ++doneCount; running = false; });
  }
  void fixedUpdate() override {
    if (!running) return;
    Vec3 pos = entity().position();
    float step = speed * time().fixedDeltaTime;
    Vec3 delta{heading.x * step, heading.y * step, 0};
    Vec3 over = collision_->CalculateCollide(delta);
    entity().setPosition(over == Vec3{} ? Vec3{pos.x + delta.x, pos.y + delta.y, pos.z} : over);
    entity().setRotation(std::atan2(heading.y, heading.x) * 57.29578f);
  }

 private:
  BasicPlayerCollision* collision_ = nullptr;
  Subscription sub_;
};

class EnemyContactArena : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;  // one frame = one physics step

  std::shared_ptr<IntVariable> lives = std::make_shared<IntVariable>();
  std::shared_ptr<BoolVariable> canDestroy = std::make_shared<BoolVariable>();
  std::shared_ptr<BoolVariable> invincible = std::make_shared<BoolVariable>();
  std::shared_ptr<EventObjectScriptable> onHit = std::make_shared<EventObjectScriptable>();
  std::shared_ptr<EventObjectScriptable> onDie = std::make_shared<EventObjectScriptable>();
  std::vector<std::any> hits, deaths;
  Subscription hitSub = onHit->AddListener([this](const std::any& a) { hits.push_back(a); });
  Subscription dieSub = onDie->AddListener([this](const std::any& a) { deaths.push_back(a); });
  Engine engine;
  PhysicsModule& physics = engine.addModule<PhysicsModule>();
  TweenModule& tweenStep = engine.addModule<TweenModule>();
  Scene& scene = engine.createScene("Arena");
  FloatVariable* ratio = nullptr;

  Entity* player = nullptr;
  BasicPlayerCollision* collision = nullptr;
  DeathController* playerDeath = nullptr;
  LineRunner* runner = nullptr;

  void SetUp() override {
    physics.setLayerNames(kContactLayers);
    const std::filesystem::path content = dl::test::contentDir();
    engine.system<SceneLoader>().setContentRoot(content);
    engine.system<SceneLoader>().setLayerNames(kContactLayers);
    if (!engine.system<AssetDatabase>().find("PlanningSpeedRatio")) {  // the database lives for the whole run
      std::vector<std::string> errors;
      engine.system<AssetDatabase>().loadFolder(content / "assets" / "enemies", content, &errors);
      for (auto& e : errors) ADD_FAILURE() << e;
    }
    if (!engine.system<AssetDatabase>().find("OnEnemyKilled")) {  // enemy templates score through these
      std::vector<std::string> errors;
      engine.system<AssetDatabase>().loadFolder(content / "assets" / "scoring", content, &errors);
      for (auto& e : errors) ADD_FAILURE() << e;
    }
    ratio = engine.system<AssetDatabase>().get<FloatVariable>("PlanningSpeedRatio");
    ASSERT_NE(ratio, nullptr);
    ratio->value = 0;  // enemies stand still unless a test lets them move
    canDestroy->value = true;
  }
  void TearDown() override {
    if (ratio) ratio->value = 1;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kDt);
  }

  // A project template copied into the arena at `p` facing `degrees`; `still` disables its movers (they
  // would turn it to a heading of their own). Not placed: the caller may change fields first.
  Entity* build(const std::string& name, Vec2 p, float degrees = 0, bool still = true) {
    std::vector<std::string> errors;
    Entity* e = engine.system<SceneLoader>().buildTemplate(name, scene, nullptr, &errors);
    for (auto& err : errors) ADD_FAILURE() << err;
    if (!e) return nullptr;
    e->setPosition({p.x, p.y, 0});
    e->setRotation(degrees);
    if (still)
      for (auto* m : e->getComponents<EnemyMovementController>()) m->setEnabled(false);
    if (auto* d = e->getComponent<DeathController>()) d->OnDieScriptable = onDie.get();
    return e;
  }
  // As build, placed, and (unless `appear` is false) past its appear animation, so alive.
  Entity* enemy(const std::string& name, Vec2 p, float degrees = 0, bool appear = true, bool still = true) {
    Entity* e = build(name, p, degrees, still);
    if (!e) return nullptr;
    engine.place(*e);
    if (appear) frames(25);
    return e;
  }

  // A straight wall through a and b on "Wall", carrying Obstacle.
  Entity* wall(Vec2 a, Vec2 b) {
    Entity* w = scene.createEntity("Wall");
    w->setLayer(kWallLayer);
    w->addComponent<EdgeCollider2D>()->points = {a, b};
    w->addComponent<Obstacle>();
    engine.place(*w);
    return w;
  }

  // The creature at p, heading +x; crashes that cost damage take a life as the round scene binds it.
  // `running` false: it waits until the test starts it.
  void makePlayer(Vec2 p, int startLives = 3, bool running = true,
                  const std::function<void(Entity&)>& beforePlace = {}) {
    player = scene.createEntity("Player");
    player->setTag("Player");
    player->setLayer(kPlayerLayer);
    player->setPosition({p.x, p.y, 0});
    player->addComponent<Rigidbody2D>();
    player->addComponent<CircleCollider2D>()->radius = 0.3f;
    playerDeath = player->addComponent<DeathController>();
    playerDeath->livesVar = lives.get();
    collision = player->addComponent<BasicPlayerCollision>();
    collision->obstacleMask = 1u << kWallLayer;
    collision->canDestroyEnemies = canDestroy.get();
    collision->invinciblePlayerPowerActive = invincible.get();
    collision->onSuccesfulHit = onHit.get();
    bindCall(collision->OnCrashEvent, playerDeath, "OnLoseLife");
    runner = player->addComponent<LineRunner>();
    runner->running = running;
    lives->value = startLives;
    if (beforePlace) beforePlace(*player);
    engine.place(*player);
  }

  // Runs until the creature's run ends or `maxFrames` pass; returns the frames run.
  int runUntilDone(int maxFrames) {
    int n = 0;
    while (runner->running && n < maxFrames) {
      frames(1);
      ++n;
    }
    return n;
  }
  float px() const { return player->position().x; }
};

}  // namespace dl::test
