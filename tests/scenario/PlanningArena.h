/*
 * Builds a test fixture that drives planning and running components through scripted pointer input
 * and leaves their results in value and event objects that tests can read. The modules and shared
 * objects exist once the fixture is constructed, SetUp connects them, and a test then adds walls
 * and calls spawnPlayer before it drags. The input helpers turn world points into screen pixels
 * and run a frame after each step. Listeners on the runner's two events count them and switch the
 * shared state between Moving and Planning, which runUntilPlanning waits for.
 */
#pragma once
// A small real arena, headless: engine + physics + input + tweens, walls on the "Wall" layer, a camera
// (50 pixels per world unit, the screen centre on the origin), a user-interface hit-tester double, and
// the creature with its planner, runner, path displays and profile. The round state follows the
// runner's two channels as the round's state machine would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/TweenModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/UiHitTester.h"
#include "engine/physics/components/Colliders.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/render/Camera2D.h"
#include "engine/tween/TweenEngine.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Player/ChosenLineHandler.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "game/Objects/Player/PointerHandler.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl::test {

// Reports a press as over the interface inside one screen rectangle (a "button").
class ButtonHitTester : public UiHitTester {
 public:
  // Corners in screen pixels, whose y grows downwards, so min takes the button's upper edge in the
  // world. For a button from (0.5, -2.5) to (1.5, -3.5), screenOf gives (295, 605) and (345, 655).
  Vec2 min{-1, -1}, max{-1, -1};
  bool isOverInteractive(Vec2 p) const override { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
  bool clickPath(const std::string&) override { return false; }
};

class PlanningArena : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;  // one frame = one physics step
  static constexpr float kPixelsPerUnit = 50;

  // Declared first because the initialisers of the references below call into it; it is therefore
  // destroyed after prefsStore and ui, to which it is handed raw pointers.
  Engine engine;
  PhysicsModule& physics = engine.addModule<PhysicsModule>();
  InputModule& input = engine.addModule<InputModule>();
  TweenModule& tweenStage = engine.addModule<TweenModule>();
  Scene& scene = engine.createScene("Arena");
  MemoryPrefs prefsStore;
  ButtonHitTester ui;
  // Declared before the members that fill it while the fixture is built.
  std::vector<std::shared_ptr<Asset>> assets_;

  // Creates a default T and returns a plain pointer that stays valid as long as the fixture,
  // because assets_ holds the owning one.
  template <class T> T* asset() {
    auto a = std::make_shared<T>();
    assets_.push_back(a);
    return a.get();
  }

  FloatVariable* remaining = asset<FloatVariable>();
  FloatVariable* live = asset<FloatVariable>();
  FloatVariable* base = asset<FloatVariable>();
  FloatVariable* baseStamina = asset<FloatVariable>();
  FloatVariable* baseSpeed = asset<FloatVariable>();
  IntVariable* dashes = asset<IntVariable>();
  GameStateVariable* state = asset<GameStateVariable>();
  BoolVariable* started = asset<BoolVariable>();
  BoolVariable* userActive = asset<BoolVariable>();
  BoolVariable* tutorial = asset<BoolVariable>();
  BoolVariable* speedPower = asset<BoolVariable>();
  EventObjectScriptable* canUndo = asset<EventObjectScriptable>();
  EventObjectScriptable* canMove = asset<EventObjectScriptable>();
  EventObjectScriptable* donePlanning = asset<EventObjectScriptable>();
  EventObjectScriptable* doneMoving = asset<EventObjectScriptable>();
  EventScriptable* pathCreated = asset<EventScriptable>();
  PlayerInformationScriptable* profile = asset<PlayerInformationScriptable>();
  PlayerPrefIntVariable* staminaStat = asset<PlayerPrefIntVariable>();
  PlayerPrefIntVariable* speedStat = asset<PlayerPrefIntVariable>();
  PlayerPrefIntVariable* healthStat = asset<PlayerPrefIntVariable>();

  Entity* player = nullptr;
  PlayerLineDragPathing* planner = nullptr;
  PlayerStepProgrammerController* runner = nullptr;
  ChosenLineHandler* chosen = nullptr;
  PointerHandler* aim = nullptr;
  std::vector<bool> canUndoCalls;
  int launches = 0, runsDone = 0, pathsCreated = 0;
  // Declared last, so it is destroyed before assets_, which owns the event objects listened to.
  SubscriptionBag subs;

  void SetUp() override {
    setPrefs(engine, &prefsStore);
    setUiHitTester(engine, &ui);
    // A name's position is its layer number: wall() uses 3 for Wall and spawnPlayer uses 6 for
    // Player, so reordering this list must go with changes there.
    physics.setLayerNames({"Default", "TransparentFX", "IgnoreRaycast", "Wall", "Water", "UI", "Player", "Enemy"});
    input.setWindowSize(540, 960);
    Camera2D::setScreenSize(540, 960);
    staminaStat->ID = "t.stamina";
    speedStat->ID = "t.speed";
    healthStat->ID = "t.health";
    profile->staminaStat = staminaStat;
    profile->speedStat = speedStat;
    profile->healthStat = healthStat;
    profile->baseStamina = baseStamina;
    profile->baseSpeed = baseSpeed;
    baseStamina->value = 20;
    baseSpeed->value = 4;
    base->value = 20;
    started->value = true;
    userActive->value = true;
    subs.add(donePlanning->AddListener([this](const std::any&) { ++launches; state->SetValue(GameState::Moving); }));
    subs.add(doneMoving->AddListener([this](const std::any&) { ++runsDone; state->SetValue(GameState::Planning); }));
    // The pointer form of any_cast yields null for another payload type, so anything but a bool is
    // skipped instead of throwing.
    subs.add(canUndo->AddListener([this](const std::any& v) {
      if (auto* b = std::any_cast<bool>(&v)) canUndoCalls.push_back(*b);
    }));
    subs.add(pathCreated->AddListener([this] { ++pathsCreated; }));
  }
  void TearDown() override {
    // ui and prefsStore are destroyed before the engine, so their pointers are taken back while
    // both still exist.
    setUiHitTester(engine, nullptr);
    setPrefs(engine, nullptr);
  }

  // The 10 x 18 arena centred on the origin.
  void boxArena() { wall("Arena", {{-5, -9}, {5, -9}, {5, 9}, {-5, 9}}, true); }
  // Two points make a single segment; with loop set the last point also joins the first, so the
  // four corners of boxArena close into four sides.
  Entity* wall(const char* name, std::vector<Vec2> points, bool loop = false) {
    Entity* w = scene.createEntity(name);
    w->setLayer(3);
    auto* edges = w->addComponent<EdgeCollider2D>();
    edges->points = std::move(points);
    edges->loop = loop;
    engine.place(*w);
    return w;
  }

  // The creature at `at`, in Planning, with `stamina` for the phase.
  void spawnPlayer(Vec2 at = {}, float stamina = 20) {
    baseStamina->value = stamina;
    Entity* cam = scene.createEntity("Camera");
    cam->addComponent<Camera2D>();
    engine.place(*cam);

    player = scene.createEntity("Player");
    player->setTag("Player");
    player->setLayer(6);
    player->setPosition({at.x, at.y, 0});
    player->addComponent<Rigidbody2D>();
    player->addComponent<CircleCollider2D>()->radius = 0.3f;
    // Both lines are children of the player, so they are not placed separately, and they must
    // exist before the planner is given its pointers to them.
    Entity* chosenEntity = scene.createEntity("ChosenLine", player);
    chosen = chosenEntity->addComponent<ChosenLineHandler>();
    Entity* aimEntity = scene.createEntity("Pointer", player);
    aim = aimEntity->addComponent<PointerHandler>();

    planner = player->addComponent<PlayerLineDragPathing>();
    planner->playerInformation = profile;
    planner->gameStateVariable = state;
    planner->remainingStamina = remaining;
    planner->baseStamina = base;
    planner->liveStaminaValue = live;
    planner->obstacleMask = {"Wall"};
    planner->numberOfDashesCreated = dashes;
    planner->OnCanUndo = canUndo;
    planner->OnCanMoveButton = canMove;
    planner->OnPathCreated = pathCreated;
    planner->line = chosen;
    planner->pointer = aim;
    planner->isMovementTutorial = tutorial;

    runner = player->addComponent<PlayerStepProgrammerController>();
    runner->isUserActive = userActive;
    runner->playerInformation = profile;
    runner->gameStateVariable = state;
    runner->OnDonePlanningEvent = donePlanning;
    runner->OnDoneMovingEvent = doneMoving;
    runner->speedPowerActive = speedPower;
    runner->HasLevelStarted = started;
    // Placed once the references above are filled in, so that no component starts half wired; then
    // Planning is set and a frame runs before the test's first input.
    engine.place(*player);
    state->SetValue(GameState::Planning);
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kDt);
  }
  // Flips y and puts the world origin at the middle of the 540 x 960 window: (1, -3) becomes (320,
  // 630). This holds only while the camera stays at the origin with this scale.
  static Vec2 screenOf(Vec2 world) { return {270 + world.x * kPixelsPerUnit, 480 - world.y * kPixelsPerUnit}; }

  // Press at `from` (world), move by `delta` on the next frame, hold, release after `holdSeconds`.
  void drag(Vec2 delta, float holdSeconds = 0.5f, Vec2 from = {1, -3}) {
    press(from);
    moveBy(from, delta);
    // The frame of moveBy counts towards the hold, hence the minus one: 0.5 s is 25 frames, of
    // which 24 are left. Adding 0.5 rounds to the nearest frame, and a hold of 0 gives -1, which
    // runs none.
    const int held = int(holdSeconds / kDt + 0.5f) - 1;
    frames(held > 0 ? held : 0);
    input.scripted().release();
    frames(1);
  }
  void press(Vec2 from) {
    input.scripted().press(screenOf(from));
    frames(1);
  }
  void moveBy(Vec2 from, Vec2 delta) {
    // delta counts from the press point, not from the last move: from (1, -3), moves by (1.2, 1.6)
    // and then (6, 8) end at (7, 5).
    input.scripted().moveTo(screenOf(from + delta));
    frames(1);
  }

  // Frames until the state is Planning again (at most `limit`); returns how many ran.
  int runUntilPlanning(int limit = 2000) {
    // Gives 0 if the state is Planning already. A result equal to limit may mean the wait ran out,
    // so check the state to be sure; 2000 frames are 40 s.
    int n = 0;
    while (state->value != GameState::Planning && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

inline void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace dl::test
