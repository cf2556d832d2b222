#include "tools/bench/ArenaBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/components/Colliders.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera2D.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Enemies/Contact/EnemyCollisionController.h"
#include "game/Objects/Enemies/Contact/Obstacle.h"
#include "game/Objects/Enemies/Movement/SingleDirectionEnemyMovementController.h"
#include "game/Objects/Enemies/Tuning/DutsoSettingsSO.h"
#include "game/Objects/Player/Collision/DeathController.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"
#include "game/Objects/Player/PointerHandler.h"
#include "game/Objects/WaveSystem/EndlessModeEnemySpawner.h"

namespace dl::bench {
namespace {

constexpr float kHalfWidth = 5, kHalfHeight = 9;  // the round's arena: 10 x 18

uint64_t gWallContacts = 0;
// The enemies' world speed ratio in the bench: always 1, so they move at full speed while the world is
// slowed for planning.
FloatVariable gFullSpeed;
ArenaBenchResult gLast;

// Counts an enemy's contacts with walls and other obstacles (the checksum of the bounce work).
class WallContactCounter : public Component {
 protected:
  void onContactEnter(const ContactInfo& c) override {
    Entity* other = c.other.get();
    if (!c.isTrigger && other && other->getComponent<Obstacle>()) ++gWallContacts;
  }
};

struct Arena {
  Scene* scene = nullptr;
  std::vector<Handle<Entity>> enemies;
  Handle<Entity> player;
  PlayerLineDragPathing* planner = nullptr;
  BoolVariable* levelStarted = nullptr;
  BoolVariable* userActive = nullptr;
};

// The round scene, or walls of our own when it cannot be opened.
bool openArena(Engine& engine, const ArenaBenchConfig& cfg, Arena& a) {
  if (!cfg.scene.empty() && engine.loadSceneNow(cfg.scene)) {
    for (Scene* s : engine.openScenes())
      if (s->name() == cfg.scene) a.scene = s;
    // The bench measures planning: the round clock must not end the round under it.
    if (Entity* clock = engine.findByPath("Clock")) clock->setActive(false);
    if (Entity* p = engine.findWithTag("Player")) {
      a.player = Handle<Entity>(p);
      a.planner = p->getComponent<PlayerLineDragPathing>();
    }
    return a.scene != nullptr;
  }
  if (!cfg.scene.empty()) log::warn("Arena bench: the scene '{}' cannot be opened; using bare walls", cfg.scene);
  a.scene = &engine.createScene("BenchArena");
  Entity* w = a.scene->createEntity("Walls");
  w->setLayer(std::max(0, SceneLoader::instance().layerIndex("Wall")));
  auto* edges = w->addComponent<EdgeCollider2D>();
  edges->points = {{-kHalfWidth, -kHalfHeight}, {kHalfWidth, -kHalfHeight}, {kHalfWidth, kHalfHeight}, {-kHalfWidth, kHalfHeight}};
  edges->loop = true;
  w->addComponent<Obstacle>();
  engine.place(*w);
  return true;
}

void spawnEnemies(Engine& engine, const ArenaBenchConfig& cfg, Arena& a) {
  PhysicsModule* physics = engine.module<PhysicsModule>();
  PhysicsWorld& world = physics->world();
  const int enemyLayer = world.layerIndex("Enemy"), playerLayer = world.layerIndex("Player");
  // Enemies bounce off the walls only: not off each other, and the idle creature is left out.
  if (enemyLayer >= 0) world.setLayersCollide(enemyLayer, enemyLayer, false);
  if (enemyLayer >= 0 && playerLayer >= 0) world.setLayersCollide(enemyLayer, playerLayer, false);
  const LayerMask walls = world.maskOf({"Wall"});
  if (auto* tuning = AssetDatabase::instance().get<DutsoSettingsSO>("DutsoSettings")) tuning->speed = cfg.enemySpeed;

  Random rng(cfg.seed, 0xbe4c'0a7e'4a11'0001ULL);
  const float mx = kHalfWidth - cfg.wallClearance, my = kHalfHeight - cfg.wallClearance;
  a.enemies.clear();
  a.enemies.reserve(size_t(cfg.enemies));
  for (int i = 0; i < cfg.enemies; ++i) {
    Vec2 p{rng.range(-mx, mx), rng.range(-my, my)};
    Vec2 h = rng.onUnitCircle();
    Entity* e = instantiate("DotsuEnemy", Vec3{p.x, p.y, 0}, 0, nullptr, a.scene);
    if (!e) return;
    if (!e->getComponent<EnemyCollisionController>()) e->addComponent<EnemyCollisionController>()->layersToSkip = ~walls;
    e->addComponent<WallContactCounter>();
    if (auto* m = e->getComponent<SingleDirectionEnemyMovementController>()) {
      gFullSpeed.value = 1;
      m->planningMovementSpeedMultiplier = &gFullSpeed;
      m->SetDirection(Vec3{h.x, h.y, 0});
    }
    a.enemies.emplace_back(e);
  }
}

// The round's own level flow would add its waves to the N enemies: the bench switches it off and
// removes what it already placed, so exactly N enemies move.
void keepOnlyBenchEnemies(Engine& engine, Arena& a) {
  for (auto* flow : engine.findComponents<EndlessModeEnemySpawner>(true))
    if (flow->enabled()) flow->setEnabled(false);
  for (Entity* e : engine.findAllWithTag("Enemy")) {
    bool ours = false;
    for (auto& h : a.enemies) ours = ours || h.get() == e;
    if (!ours && !e->isDestroyed()) e->destroy();
  }
}

void makeAlive(Arena& a) {
  for (auto& h : a.enemies)
    if (Entity* e = h.get())
      if (auto* d = e->getComponent<DeathController>(); d && !d->IsAlive()) d->SetAlive(true);
}

// One frame of planning input: keep the level open for planning, hold the drag, turn it.
void drivePlanner(Engine& engine, const ArenaBenchConfig& cfg, Arena& a, long frame) {
  if (!a.planner || !a.player.get()) return;
  if (a.levelStarted && !a.levelStarted->value) a.levelStarted->SetValue(true);
  if (a.userActive && !a.userActive->value) a.userActive->SetValue(true);
  ScriptedInput& finger = engine.module<InputModule>()->scripted();
  Camera2D* cam = Camera2D::main();
  if (!cam) return;
  if (a.planner->remainingStamina && a.planner->remainingStamina->value < 2 * cfg.dragLength)
    a.planner->remainingStamina->value = 1000;  // stamina large enough for the whole drag
  if (!a.planner->hasPressedDown) {
    finger.press(cam->worldToScreen({0, 0}));
    return;
  }
  const float angle = static_cast<float>(frame) * cfg.turnDegreesPerFrame * kDeg2Rad;
  Vec3 t = a.planner->touchPoint + Vec3{std::cos(angle), std::sin(angle), 0} * cfg.dragLength;
  finger.moveTo(cam->worldToScreen({t.x, t.y}));
}

uint64_t rayHitsNow(const Arena& a) {
  if (!a.planner) return 0;
  PointerHandler* p = a.planner->pointer.get();
  if (!p) return 0;
  size_t n = p->line().drawn().size();
  return n > 2 ? n - 2 : 0;
}

ArenaBenchRun runOnce(Engine& engine, const ArenaBenchConfig& cfg, bool& planning) {
  ArenaBenchRun run;
  Arena a;
  if (!openArena(engine, cfg, a)) return run;
  spawnEnemies(engine, cfg, a);
  a.levelStarted = AssetDatabase::instance().get<BoolVariable>("HasLevelStarted");
  a.userActive = AssetDatabase::instance().get<BoolVariable>("IsUserActive");
  engine.mutableTime().fixedDeltaTime = cfg.physicsStep;
  ScriptedInput& finger = engine.module<InputModule>()->scripted();
  finger.setPointer(cfg.mousePointer ? ScriptedInput::Pointer::Mouse : ScriptedInput::Pointer::Touch);
  long frame = 0;
  for (; frame < cfg.warmupFrames; ++frame) {
    drivePlanner(engine, cfg, a, frame);
    engine.runFrame(cfg.frameDt);
    if (frame < 2) makeAlive(a);
    keepOnlyBenchEnemies(engine, a);
  }
  planning = a.planner && a.planner->hasPressedDown && a.planner->isDragging;
  gWallContacts = 0;
  uint64_t rays = 0;
  const uint64_t alloc0 = allocationCounter ? allocationCounter() : 0;
  auto t0 = std::chrono::steady_clock::now();
  measuringFrames = true;
  const double fixed0 = engine.time().fixedTime;
  for (long i = 0; i < cfg.frames; ++i, ++frame) {
    drivePlanner(engine, cfg, a, frame);
    engine.runFrame(cfg.frameDt);
    rays += rayHitsNow(a);
  }
  measuringFrames = false;
  run.stepsPerFrame = (engine.time().fixedTime - fixed0) / cfg.physicsStep / double(std::max(1L, cfg.frames));
  auto t1 = std::chrono::steady_clock::now();
  if (allocationCounter) run.allocationsPerFrame = double(allocationCounter() - alloc0) / double(std::max(1L, cfg.frames));
  run.usPerFrame = std::chrono::duration<double, std::micro>(t1 - t0).count() / double(std::max(1L, cfg.frames));
  run.wallContacts = gWallContacts;
  run.rayHits = rays;
  if (finger.isPressed()) finger.release();
  engine.runFrame(cfg.frameDt);
  finger.setPointer(ScriptedInput::Pointer::Touch);
  return run;
}

}  // namespace

ArenaBenchResult runArenaBench(Engine& engine, const ArenaBenchConfig& cfg) {
  ArenaBenchResult r;
  for (int i = 0; i < cfg.runs; ++i) {
    bool planning = false;
    r.runs.push_back(runOnce(engine, cfg, planning));
    r.planning = planning;
  }
  std::vector<double> us;
  for (auto& run : r.runs) us.push_back(run.usPerFrame);
  std::sort(us.begin(), us.end());
  r.ok = !us.empty() && us.front() > 0;
  if (r.ok) {
    r.minUs = us.front();
    r.medianUs = us[us.size() / 2];
  }
  gLast = r;
  return r;
}

const ArenaBenchResult& lastArenaBench() { return gLast; }

void printArenaBench(const ArenaBenchConfig& cfg, const ArenaBenchResult& r) {
  std::printf("arena bench: %d enemies, %ld frames after %d warm-up, scene %s, planning %s (%s)\n", cfg.enemies,
              cfg.frames, cfg.warmupFrames, cfg.scene.empty() ? "(bare walls)" : cfg.scene.c_str(), r.planning ? "on" : "off",
              cfg.mousePointer ? "mouse" : "touch");
  for (size_t i = 0; i < r.runs.size(); ++i) {
    const auto& run = r.runs[i];
    std::printf("  run %zu: %.2f us/frame, wall contacts %llu, ray hits %llu", i + 1, run.usPerFrame,
                static_cast<unsigned long long>(run.wallContacts), static_cast<unsigned long long>(run.rayHits));
    if (run.allocationsPerFrame >= 0) std::printf(", allocations/frame %.2f", run.allocationsPerFrame);
    std::printf(", physics steps/frame %.3f", run.stepsPerFrame);
    std::printf("\n");
  }
  std::printf("  us/frame: min %.2f, median %.2f\n", r.minUs, r.medianUs);
  if (!r.runs.empty())
    std::printf("  checksums: wall contacts %llu, ray hits %llu\n", static_cast<unsigned long long>(r.runs.back().wallContacts),
                static_cast<unsigned long long>(r.runs.back().rayHits));
}

}  // namespace dl::bench
