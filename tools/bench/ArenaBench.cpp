/*
 * Plays a seeded arena workload through the engine's own frame loop and reports what a frame
 * costs. runArenaBench repeats runOnce, which opens the arena, spawns the enemies, lets warm-up
 * frames pass and then compares clocks and running counters taken on both sides of the measured
 * frames. An Arena value carries the scene, the enemies and the planner between the helpers of one
 * run. The scene must be open before enemies are spawned into it, and an allocation counter has to
 * be installed before a run for allocations to be reported. The combined result is also kept in
 * gLast for later callers.
 */
#include "tools/bench/ArenaBench.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/core/Engine.h"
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
#include "game/Objects/Player/PlayerLineDragPathing.h"
#include "game/Objects/Player/PointerHandler.h"
#include "game/Objects/Units/DeathController.h"
#include "game/Objects/WaveSystem/EndlessModeEnemySpawner.h"

namespace dl::bench {
namespace {

// Measured from the origin, so the walls stand at x = -5 and 5 and y = -9 and 9; the bare walls
// and the spawn rectangle both derive from these.
constexpr float kHalfWidth = 5, kHalfHeight = 9;  // the round's arena: 10 x 18

// The enemies' world speed ratio in the shared workload: always 1, so they move at full speed while
// the world is slowed for planning.
FloatVariable gFullSpeed;
ArenaBenchResult gLast;

// CPU time summed over all threads of the process, so it can exceed the wall time when several
// threads work at once.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// State of one run. Enemies and the player are held by handle because entities may be destroyed
// while frames run; `ours` keeps bare addresses that are compared but not dereferenced. The
// planner stays null in the bare arena, and the helpers that use it check for that.
struct Arena {
  Scene* scene = nullptr;
  std::vector<Handle<Entity>> enemies;
  Handle<Entity> player;
  PlayerLineDragPathing* planner = nullptr;
  BoolVariable* levelStarted = nullptr;
  BoolVariable* userActive = nullptr;
  std::unordered_set<const Entity*> ours;
};

// The round scene, or walls of our own when it cannot be opened.
bool openArena(Engine& engine, const ArenaBenchConfig& cfg, Arena& a) {
  // An empty scene name goes straight to the bare walls without a warning; a name that fails to
  // load gets there too, after one.
  if (!cfg.scene.empty() && engine.loadSceneNow(cfg.scene)) {
    for (Scene* s : engine.openScenes())
      if (s->name() == cfg.scene) a.scene = s;
    // The bench measures planning: the round clock must not end the round under it.
    if (Entity* clock = engine.findByPath("Clock")) clock->setActive(false);
    // Without a tagged player, or without its pathing component, the planner stays null and the
    // run measures enemies alone.
    if (Entity* p = engine.findWithTag("Player")) {
      a.player = Handle<Entity>(p);
      a.planner = p->getComponent<PlayerLineDragPathing>();
      // The shared workload casts from the arena's centre: the creature plans from there.
      if (!cfg.roundRules) p->setPosition({0, 0, p->position().z});
    }
    // The round's own level flow would add its waves to the N enemies.
    for (auto* flow : engine.findComponents<EndlessModeEnemySpawner>(true)) flow->setEnabled(false);
    // When no open scene bears the requested name, runOnce hands back its default run, whose CPU
    // time of 0 makes the whole result not ok.
    return a.scene != nullptr;
  }
  if (!cfg.scene.empty()) log::warn("Arena bench: the scene '{}' cannot be opened; using bare walls", cfg.scene);
  a.scene = &engine.createScene("BenchArena");
  Entity* w = a.scene->createEntity("Walls");
  // A negative index is raised to 0, so the walls still get a valid layer.
  w->setLayer(std::max(0, Engine::current().system<SceneLoader>().layerIndex("Wall")));
  auto* edges = w->addComponent<EdgeCollider2D>();
  edges->points = {{-kHalfWidth, -kHalfHeight}, {kHalfWidth, -kHalfHeight}, {kHalfWidth, kHalfHeight}, {-kHalfWidth, kHalfHeight}};
  // Four points alone give three edges; the loop adds the left wall from (-5, 9) back to (-5, -9).
  edges->loop = true;
  w->addComponent<Obstacle>();
  engine.place(*w);
  return true;
}

// Builds the same starting state for a given seed, since a fresh generator is made for each run.
// An enemy takes its position first and its heading second from that one sequence, so an added or
// reordered draw moves the enemies that follow and makes contact counts incomparable with earlier
// results.
void spawnEnemies(Engine& engine, const ArenaBenchConfig& cfg, Arena& a) {
  PhysicsModule* physics = engine.module<PhysicsModule>();
  PhysicsWorld& world = physics->world();
  const int enemyLayer = world.layerIndex("Enemy"), playerLayer = world.layerIndex("Player");
  // Enemies bounce off the walls only: not off each other, and the idle creature is left out.
  if (enemyLayer >= 0) world.setLayersCollide(enemyLayer, enemyLayer, false);
  if (enemyLayer >= 0 && playerLayer >= 0) world.setLayersCollide(enemyLayer, playerLayer, false);
  const LayerMask walls = world.maskOf({"Wall"});
  if (auto* tuning = Engine::current().system<AssetDatabase>().get<DutsoSettingsSO>("DutsoSettings")) tuning->speed = cfg.enemySpeed;

  Random rng(cfg.seed, 0xbe4c'0a7e'4a11'0001ULL);
  // With the default clearance of 0.5 centres lie within 4.5 by 8.5, so a circle of radius 0.3
  // starts at least 0.2 away from a wall.
  const float mx = kHalfWidth - cfg.wallClearance, my = kHalfHeight - cfg.wallClearance;
  a.enemies.clear();
  a.enemies.reserve(size_t(cfg.enemies));
  for (int i = 0; i < cfg.enemies; ++i) {
    // Braces evaluate left to right, which fixes x as the first draw and y as the second;
    // constructor parentheses would leave that order open.
    Vec2 p{rng.range(-mx, mx), rng.range(-my, my)};
    Vec2 h = rng.onUnitCircle();
    Entity* e = instantiate("DotsuEnemy", Vec3{p.x, p.y, 0}, 0, nullptr, a.scene);
    // Spawning stops at the first failure, so fewer enemies than asked for may move; the count
    // taken after the warm-up shows how many there are.
    if (!e) return;
    // The inverted mask skips all layers but the wall. An enemy that already has a controller
    // keeps its own mask.
    if (!e->getComponent<EnemyCollisionController>()) e->addComponent<EnemyCollisionController>()->layersToSkip = ~walls;
    // The collider is refreshed after the new radius is stored, and left alone when the radius
    // already matches.
    if (auto* c = e->getComponent<CircleCollider2D>(); c && c->radius != cfg.enemyRadius) {
      c->radius = cfg.enemyRadius;
      c->refresh();
    }
    if (auto* m = e->getComponent<SingleDirectionEnemyMovementController>()) {
      if (!cfg.roundRules) {
        // Straight to the contact normal, at full speed whatever the planning does.
        gFullSpeed.value = 1;
        // Enemies keep this address, so the variable must outlive them; a local one would leave
        // them with a dangling pointer.
        m->planningMovementSpeedMultiplier = &gFullSpeed;
        m->directionRotationSpeed = 1;
      }
      m->SetDirection(Vec3{h.x, h.y, 0});
    }
    a.enemies.emplace_back(e);
    a.ours.insert(e);
  }
}

// Whatever the round placed on its own before its flow was switched off goes, so exactly N enemies move.
void keepOnlyBenchEnemies(Engine& engine, Arena& a) {
  for (Entity* e : engine.findAllWithTag("Enemy"))
    if (!a.ours.count(e) && !e->isDestroyed()) e->destroy();
}

// Revives enemies whose death controller reports them dead. Handles that no longer resolve and
// enemies without such a controller are passed over.
void makeAlive(Arena& a) {
  for (auto& h : a.enemies)
    if (Entity* e = h.get())
      if (auto* d = e->getComponent<DeathController>(); d && !d->IsAlive()) d->SetAlive(true);
}

// One frame of planning input: keep the level open for planning, hold the drag, turn it.
void drivePlanner(Engine& engine, const ArenaBenchConfig& cfg, Arena& a, long frame) {
  // Nothing is pressed in the bare arena. Otherwise the drag takes at least two calls: one presses
  // at the centre, and once the planner reports the press, later calls move the finger.
  if (!a.planner || !a.player.get()) return;
  if (a.levelStarted && !a.levelStarted->value) a.levelStarted->SetValue(true);
  if (a.userActive && !a.userActive->value) a.userActive->SetValue(true);
  ScriptedInput& finger = engine.module<InputModule>()->scripted();
  Camera2D* cam = Camera2D::main();
  if (!cam) return;
  // With a ray of 40 the refill comes when less than 80 is left; larger values stay as they are.
  if (a.planner->remainingStamina && a.planner->remainingStamina->value < 2 * cfg.rayLength)
    a.planner->remainingStamina->value = 1000;  // stamina large enough for the whole drag
  if (!a.planner->hasPressedDown) {
    finger.press(cam->worldToScreen({0, 0}));
    return;
  }
  // The frame number runs on from the warm-up into the measured frames, so the turn has no jump:
  // at 7 degrees a frame, frame 300 stands at 2100 degrees, which is five full turns and 300
  // degrees.
  const float angle = static_cast<float>(frame) * cfg.turnDegreesPerFrame * kDeg2Rad;
  // The target is taken from the planner's own touch point, so the drag keeps the length of the
  // ray wherever the press landed.
  Vec3 t = a.planner->touchPoint + Vec3{std::cos(angle), std::sin(angle), 0} * cfg.rayLength;
  finger.moveTo(cam->worldToScreen({t.x, t.y}));
}

// Counts the bends of the drawn line by leaving out its two end points: 5 points mean 3 wall hits.
// The test for more than 2 also keeps the unsigned subtraction from wrapping on an empty or
// straight line.
uint64_t rayHitsNow(const Arena& a) {
  if (!a.planner) return 0;
  PointerHandler* p = a.planner->pointer.get();
  if (!p) return 0;
  size_t n = p->line().drawn().size();
  return n > 2 ? n - 2 : 0;
}

// Returns a default run when the arena cannot be opened. `planning` is written after the warm-up,
// so the caller must initialise it.
ArenaBenchRun runOnce(Engine& engine, const ArenaBenchConfig& cfg, bool& planning) {
  ArenaBenchRun run;
  Arena a;
  if (!openArena(engine, cfg, a)) return run;
  spawnEnemies(engine, cfg, a);
  // Either flag may be null when the asset is not found; drivePlanner tests both before use.
  a.levelStarted = Engine::current().system<AssetDatabase>().get<BoolVariable>("HasLevelStarted");
  a.userActive = Engine::current().system<AssetDatabase>().get<BoolVariable>("IsUserActive");
  engine.mutableTime().fixedDeltaTime = cfg.physicsStep;
  ScriptedInput& finger = engine.module<InputModule>()->scripted();
  finger.setPointer(cfg.mousePointer ? ScriptedInput::Pointer::Mouse : ScriptedInput::Pointer::Touch);
  PhysicsModule* physics = engine.module<PhysicsModule>();
  const LayerMask enemies = physics->maskOf({"Enemy"});
  // A fixed array on the stack keeps this storage out of the allocation count.
  PhysicsHit found[64];
  long frame = 0;
  for (; frame < cfg.warmupFrames; ++frame) {
    // Warm-up does the same drag, frame and query as the measured loop, with the query's result
    // dropped. Removing stray enemies happens here alone, so its cost stays out of the figures.
    drivePlanner(engine, cfg, a, frame);
    engine.runFrame(cfg.frameDt);
    physics->overlapCircle({0, 0}, cfg.overlapRadius, found, enemies);
    if (frame < 2) makeAlive(a);
    keepOnlyBenchEnemies(engine, a);
  }
  planning = a.planner && a.planner->hasPressedDown && a.planner->isDragging;
  for (Entity* e : engine.findAllWithTag("Enemy")) run.enemiesMoving += !e->isDestroyed();
  run.bodies = physics->world().bodyCount();
  run.shapes = physics->world().shapeCount();
  uint64_t rays = 0, overlaps = 0;
  // Contacts, allocations and fixed time are running totals, so their values are noted here and
  // subtracted after the loop.
  const uint64_t contacts0 = physics->world().contactsBegun();
  const uint64_t alloc0 = allocationCounter ? allocationCounter() : 0;
  const double fixed0 = engine.time().fixedTime;
  measuringFrames = true;
  const double cpu0 = cpuSeconds();
  // The wall clock starts last and stops first, which keeps the reading of the CPU clock outside
  // the wall interval.
  const auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < cfg.frames; ++i, ++frame) {
    drivePlanner(engine, cfg, a, frame);
    engine.runFrame(cfg.frameDt);
    rays += rayHitsNow(a);
    overlaps += uint64_t(physics->overlapCircle({0, 0}, cfg.overlapRadius, found, enemies));
  }
  const auto t1 = std::chrono::steady_clock::now();
  const double cpu1 = cpuSeconds();
  measuringFrames = false;
  // At least 1, so a run of zero measured frames does not divide by zero.
  const double frames = double(std::max(1L, cfg.frames));
  // Frames of 1/60 s with steps of 0.02 s should come to about 0.833 steps a frame, that is 2500
  // steps in 3000 frames.
  run.stepsPerFrame = (engine.time().fixedTime - fixed0) / cfg.physicsStep / frames;
  // Without a counter the field keeps its -1, which printArenaBench takes as not measured.
  if (allocationCounter) run.allocationsPerFrame = double(allocationCounter() - alloc0) / frames;
  run.cpuUsPerFrame = (cpu1 - cpu0) * 1e6 / frames;
  run.wallUsPerFrame = std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
  run.contacts = physics->world().contactsBegun() - contacts0;
  run.rayHits = rays;
  run.overlaps = overlaps;
  // The release gets a frame of its own before the pointer kind goes back to touch, so the next
  // run does not begin with a held finger.
  if (finger.isPressed()) finger.release();
  engine.runFrame(cfg.frameDt);
  finger.setPointer(ScriptedInput::Pointer::Touch);
  return run;
}

// Sorts its own copy. For an even count it takes the upper of the two middle values: 1, 2, 3, 4
// gives 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

ArenaBenchResult runArenaBench(Engine& engine, const ArenaBenchConfig& cfg) {
  ArenaBenchResult r;
  for (int i = 0; i < cfg.runs; ++i) {
    bool planning = false;
    r.runs.push_back(runOnce(engine, cfg, planning));
    r.planning = planning;
  }
  std::vector<double> cpu, wall;
  for (auto& run : r.runs) {
    cpu.push_back(run.cpuUsPerFrame);
    wall.push_back(run.wallUsPerFrame);
  }
  // One run without CPU time spoils the whole result, and so does a run count of zero; the minimum
  // and medians then stay 0.
  r.ok = !cpu.empty() && *std::min_element(cpu.begin(), cpu.end()) > 0;
  if (r.ok) {
    r.minCpuUs = *std::min_element(cpu.begin(), cpu.end());
    r.medianCpuUs = median(cpu);
    r.medianWallUs = median(wall);
  }
  gLast = r;
  return r;
}

const ArenaBenchResult& lastArenaBench() { return gLast; }

void printArenaBench(const ArenaBenchConfig& cfg, const ArenaBenchResult& r) {
  std::printf("arena bench: %d enemies, %ld frames after %d warm-up, scene %s, planning %s (%s)\n", cfg.enemies,
              cfg.frames, cfg.warmupFrames, cfg.scene.empty() ? "(bare walls)" : cfg.scene.c_str(), r.planning ? "on" : "off",
              cfg.mousePointer ? "mouse" : "touch");
  if (cfg.roundRules)
    std::printf("  workload: the round's rules (ray from the creature's start, enemies turn 40 %% a step to a new "
                "heading, enemies slowed while planning)\n");
  else
    std::printf("  workload: shared (ray from the arena's centre, enemies take the contact normal at once and keep "
                "full speed while planning)\n");
  for (size_t i = 0; i < r.runs.size(); ++i) {
    const auto& run = r.runs[i];
    std::printf("  run %zu: %.2f us CPU/frame, %.2f us wall/frame, contacts %llu, ray hits %llu, overlaps %llu", i + 1,
                run.cpuUsPerFrame, run.wallUsPerFrame, static_cast<unsigned long long>(run.contacts),
                static_cast<unsigned long long>(run.rayHits), static_cast<unsigned long long>(run.overlaps));
    if (run.allocationsPerFrame >= 0) std::printf(", allocations/frame %.3f", run.allocationsPerFrame);
    std::printf(", physics steps/frame %.3f, enemies %d, bodies %d, shapes %d\n", run.stepsPerFrame, run.enemiesMoving,
                run.bodies, run.shapes);
  }
  // The summary line reads the last run, and back() on an empty list is undefined. Without an
  // allocation counter that line shows allocs_per_frame=-1.000.
  if (r.runs.empty()) return;
  const auto& last = r.runs.back();
  // One line for scripts: medians of the runs, checksums and allocations of the last.
  std::printf("result enemies=%d cpu_us=%.3f wall_us=%.3f allocs_per_frame=%.3f contacts=%llu ray_hits=%llu overlaps=%llu\n",
              cfg.enemies, r.medianCpuUs, r.medianWallUs, last.allocationsPerFrame,
              static_cast<unsigned long long>(last.contacts), static_cast<unsigned long long>(last.rayHits),
              static_cast<unsigned long long>(last.overlaps));
}

}  // namespace dl::bench
