// The dash planner and the path runner.
//  PlannerReflectedDash: one drag reflected off walls. Arg 31: a comb of parallel walls that takes the dash to
//                 the 31-contact cap; arg 1: one wall of the 10 x 18 arena (the usual case).
//  RunnerStep:    one frame of 0.02 s in Moving (= one physics step): the runner takes the next position
//                 from the planner, has the contact handler judge the way ahead and moves the creature;
//                 Box2D steps the arena. Arg 1: the game's BasicPlayerCollision (a circle cast of radius 1
//                 each step); arg 0: a contact handler that never overrides.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/components/Colliders.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Player/Collision/BasicPlayerCollision.h"
#include "game/Objects/Player/IPlayerCollision.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace {

using namespace dl;

// The cheapest contact handler: its zero vector leaves the runner's way unchanged, so the step is
// timed without a circle cast.
class NoContacts : public Component, public IPlayerCollision {
 public:
  CallbackList<>& OnDoneMovement() override { return done; }
  Vec3 CalculateCollide(Vec3) override { return {}; }
  void ResetVariables() override {}
  void Setup() override {}
  CallbackList<> done;
};

// A minimal game around one player. The engine is declared first because the physics and scene
// references are initialised from it, and it is therefore destroyed last.
struct Arena {
  Engine engine;
  PhysicsModule& physics = engine.addModule<PhysicsModule>();
  Scene& scene = engine.createScene("Bench");
  MemoryPrefs prefsStore;
  std::shared_ptr<GameStateVariable> state = std::make_shared<GameStateVariable>();
  std::shared_ptr<FloatVariable> remaining = std::make_shared<FloatVariable>();
  std::shared_ptr<FloatVariable> baseStamina = std::make_shared<FloatVariable>();
  std::shared_ptr<FloatVariable> baseSpeed = std::make_shared<FloatVariable>();
  std::shared_ptr<PlayerPrefIntVariable> stat = std::make_shared<PlayerPrefIntVariable>();
  std::shared_ptr<PlayerInformationScriptable> profile = std::make_shared<PlayerInformationScriptable>();
  Entity* player = nullptr;
  PlayerLineDragPathing* planner = nullptr;

  Arena() {
    setPrefs(Engine::current(), &prefsStore);
    // A name's position is its layer number: Wall is 3 and Player is 6, the numbers given to
    // setLayer below. Changing this order means changing those calls too.
    physics.setLayerNames({"Default", "TransparentFX", "IgnoreRaycast", "Wall", "Water", "UI", "Player", "Enemy"});
    stat->ID = "bench.stat";
    // One stat asset stands in for all three, so they cannot differ in this bench.
    profile->staminaStat = profile->speedStat = profile->healthStat = stat.get();
    profile->baseStamina = baseStamina.get();
    profile->baseSpeed = baseSpeed.get();
    baseStamina->value = 100;
    baseSpeed->value = 4;
  }
  // Detaches the store before the members are destroyed; prefsStore goes before the engine, which
  // would otherwise be left with a dangling pointer.
  ~Arena() { setPrefs(Engine::current(), nullptr); }

  void wall(std::vector<Vec2> points, bool loop = false) {
    Entity* w = scene.createEntity("Wall");
    w->setLayer(3);
    auto* e = w->addComponent<EdgeCollider2D>();
    e->points = std::move(points);
    e->loop = loop;
    engine.place(*w);
  }
  // Builds the player with the contact handler given as the template argument. The components are
  // wired before place hands the entity to the engine, then the state becomes Planning and one
  // frame runs, so first-frame work is over before a benchmark starts timing.
  template <class Collision> void spawn(Vec2 at) {
    player = scene.createEntity("Player");
    player->setTag("Player");
    player->setLayer(6);
    player->setPosition({at.x, at.y, 0});
    player->addComponent<Rigidbody2D>();
    player->addComponent<CircleCollider2D>()->radius = 0.3f;
    planner = player->addComponent<PlayerLineDragPathing>();
    planner->playerInformation = profile.get();
    planner->gameStateVariable = state.get();
    planner->remainingStamina = remaining.get();
    planner->obstacleMask = {"Wall"};
    auto* collision = player->addComponent<Collision>();
    // Has to be if constexpr: NoContacts has no obstacleMask, and a plain if would not compile for
    // it.
    if constexpr (std::is_same_v<Collision, BasicPlayerCollision>) collision->obstacleMask = physics.maskOf({"Wall"});
    auto* runner = player->addComponent<PlayerStepProgrammerController>();
    runner->playerInformation = profile.get();
    runner->gameStateVariable = state.get();
    engine.place(*player);
    state->SetValue(GameState::Planning);
    engine.runFrame(0.02f);
  }
};

void PlannerReflectedDash(benchmark::State& st) {
  log::setQuiet(true);
  Arena a;
  Vec3 drag;
  if (st.range(0) == 31) {
    // 81 walls from x = -20 to 20, 0.5 apart; the player starts at 0.25, midway between two of
    // them.
    for (int k = -40; k <= 40; ++k) a.wall({{0.5f * float(k), -200}, {0.5f * float(k), 200}});
    a.spawn<NoContacts>({0.25f, 0});
    const float ang = 10 * kDeg2Rad;
    // 80 units at 10 degrees to the walls: about 13.9 across the gaps and 78.8 along them, well
    // short of the wall ends at 200.
    drag = {std::sin(ang) * 80, std::cos(ang) * 80};
  } else {
    a.wall({{-5, -9}, {5, -9}, {5, 9}, {-5, 9}}, true);
    a.spawn<NoContacts>({0, 0});
    // 12 units from the centre pass the wall 9 units away, and the 3 left over are too few to
    // reach another.
    drag = {0, 12};
  }
  StepPosition start;
  start.setStartPoint(a.player->position());
  ReflectedDash out;
  a.planner->CalculateIntermediateEndpoint(start, drag, out);
  // The points include the start and the end beside the contacts, so one contact gives 3 points
  // and 3 - 2 = 1. This first call also fills out once before timing.
  st.counters["contacts"] = double(out.points.size() - 2);
  for (auto _ : st) {
    a.planner->CalculateIntermediateEndpoint(start, drag, out);
    benchmark::DoNotOptimize(out.points.data());
  }
}
BENCHMARK(PlannerReflectedDash)->Arg(1)->Arg(31);

template <class Collision> void runnerStep(benchmark::State& st) {
  log::setQuiet(true);
  Arena a;
  a.wall({{-5, -9}, {5, -9}, {5, 9}, {-5, 9}}, true);
  a.spawn<Collision>({-4, 0});
  // A long back-and-forth chain across the arena: 200 dashes of 8 units.
  std::vector<StepPosition> path(200);
  // Even dashes run from -4 to 4 and odd ones back, so each starts where the one before ended and
  // the first starts at the spawn point.
  for (size_t i = 0; i < path.size(); ++i) {
    const float from = i % 2 ? 4.f : -4.f;
    path[i].bouncePoints = {Vec3{from, 0}, Vec3{-from, 0}};
    path[i].CalculateDistance(100);
  }
  a.planner->stepPositions = path;
  a.state->SetValue(GameState::Moving);  // keeps the chain
  for (auto _ : st) {
    // The chain is refilled from the untouched copy, and the index goes back to 0 with it. Dash
    // 199 ends at x = -4, where dash 0 begins, so the restart needs no jump. The copy is inside
    // the timed loop but happens only once per finished chain.
    if (a.planner->IsPathDone()) {
      a.planner->stepPositions = path;
      a.planner->currentStepPosition = 0;
    }
    a.engine.runFrame(0.02f);
  }
  benchmark::DoNotOptimize(a.player->position());
}
// The handler is a template argument while the benchmark's argument is known only at run time, so
// the choice is made here, outside the timed loop.
void RunnerStep(benchmark::State& st) {
  if (st.range(0) == 1) runnerStep<BasicPlayerCollision>(st);
  else runnerStep<NoContacts>(st);
}
BENCHMARK(RunnerStep)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
