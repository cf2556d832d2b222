// Level flows played on small arenas built from scene data: a runner, an arena of spawn positions, a
// creature, an enemy template that removes itself when it dies. Kills are made through the enemies'
// DeathControllers, as the creature's strikes make them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Random.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/Units/DeathController.h"
#include "game/Objects/WaveSystem/BlockObstacleSpawner.h"
#include "game/Objects/WaveSystem/EndlessModeEnemySpawner.h"
#include "game/Objects/WaveSystem/EnemyKillSpawner.h"
#include "game/Objects/WaveSystem/EnemyTimerSpawner.h"
#include "game/Objects/WaveSystem/LevelFlowScriptable.h"
#include "game/Objects/WaveSystem/LevelLoader.h"
#include "game/Objects/WaveSystem/StaticEnemySpawner.h"
#include "game/Objects/WaveSystem/Steps.h"
#include "game/Objects/WaveSystem/Wave.h"

namespace dl::test {
namespace {

// The fixed frame step that run() and killOne() feed to the engine. A time in these tests is a
// number of such frames: 0.35 s is 21 frames, 0.1 s is 6.
constexpr float kFrame = 1.0f / 60;

// Every arena's engine reads them: the enemy and spawner templates and the enemy table they use.
void loadSharedContent(Engine& engine) {
  // The names here are written plainly, without "$", because these texts go to the loaders without
  // Arena::expand. Flow assets refer to the table the same way, as "@WvHolder".
  auto& sl = engine.system<SceneLoader>();
  sl.addTemplateText("WvEnemy", R"({"name": "WvEnemy", "tag": "Enemy", "components": [
    {"type": "DeathController", "OnDie": [{"target": ".", "method": "Destroy"}]}]})");
  // Heard through its EnemyCollisionController, as the shipped enemies are.
  sl.addTemplateText("WvShielded", R"({"name": "WvShielded", "tag": "Enemy", "components": [
    {"type": "DeathController", "OnDie": [{"target": ".", "method": "Destroy"}]},
    {"type": "EnemyCollisionController"}]})");
  // Spawners carry a DeathController but no "Enemy" tag, so Arena::enemies() leaves them out of
  // the living count.
  sl.addTemplateText("WvTimerSpawner", R"({"name": "WvTimerSpawner", "components": [
    {"type": "DeathController"}, {"type": "EnemyCollisionController"}, {"type": "EnemyTimerSpawner", "enemyControllerHolder": "@WvHolder"}]})");
  sl.addTemplateText("WvKillSpawner", R"({"name": "WvKillSpawner", "components": [
    {"type": "DeathController"}, {"type": "EnemyCollisionController"}, {"type": "EnemyKillSpawner", "enemyControllerHolder": "@WvHolder"}]})");
  sl.addTemplateText("WvBlock", R"({"name": "WvBlock", "tag": "Block"})");
  auto& db = engine.system<AssetDatabase>();
  std::vector<std::string> errors;
  db.loadDocument("waves_shared.json", R"([
    {"type": "EnemyControllerHolderSO", "name": "WvHolder",
     "enemies": [{"controller": "WvEnemy", "type": "Dotsu"}, {"controller": "WvShielded", "type": "Duotsu"}]}])",
                  &errors);
  // ADD_FAILURE is non-fatal: every collected message is reported and the test carries on, so a
  // content error shows up next to the expectations it upsets.
  for (auto& e : errors) ADD_FAILURE() << e;
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty, as an empty string is found at every position and the
// loop would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

// Writes a position as a JSON array for the scene text. z is written as 0 whatever the vector
// holds, so arenas are flat.
std::string vec(Vec3 v) {
  std::ostringstream o;
  o << "[" << v.x << ", " << v.y << ", 0]";
  return o.str();
}

// The defaults put four positions 3 units from a creature at the origin, well beyond the minimum
// distance of 1, so all four are open to the runner. Tests override single fields to provoke the
// edge cases.
struct ArenaLayout {
  std::vector<Vec3> positions{{3, 0, 0}, {-3, 0, 0}, {0, 3, 0}, {0, -3, 0}};
  Vec3 creature{0, 0, 0};
  float minDistanceToPlayer = 1;
  std::string extraEntities;  // appended to the scene's entity list (",{...}")
  std::vector<std::pair<std::string, std::string>> templates;  // more templates for this arena (name, text)
  // No positions: no "SpawnPositions" entity (a loaded arena brings its own).
};

// One arena, a game of its own. `flowAssets` is an asset list in which "$Name" names "Name"; it
// must define "$Flow". "$Started" (true) and "$Ratio" (the world speed ratio, 1) are added here.
class Arena {
 public:
  // Builds the game in dependency order: templates, then assets, then the scene that refers to
  // both. The flow asset must be loaded before the scene text is put together, because its
  // presence decides whether a Runner entity is written.
  Arena(const std::string& flowAssets, const ArenaLayout& layout = {}) {
    loadSharedContent(engine);
    // Template text is registered as it stands, not run through expand(), so a "$Name" inside it
    // would stay unreplaced.
    for (auto& [name, text] : layout.templates) engine.system<SceneLoader>().addTemplateText(name, text);

    // An empty flowAssets adds no comma, which keeps the list valid JSON with just the two
    // built-in variables. Such an arena has no "$Flow" and so gets no Runner entity; the spawner
    // tests that pass "" use it that way.
    std::string assets = R"([{"type": "BoolVariable", "name": "$Started", "value": true},
                             {"type": "FloatVariable", "name": "$Ratio", "value": 1})" +
                         (flowAssets.empty() ? std::string() : "," + flowAssets) + "]";
    std::vector<std::string> errors;
    engine.system<AssetDatabase>().loadDocument(prefix_ + "assets.json", expand(assets), &errors);
    for (auto& e : errors) ADD_FAILURE() << e;

    std::string children;
    // The positions become children P0, P1, ... in layout order, so a test can tell by name which
    // one was picked.
    for (size_t i = 0; i < layout.positions.size(); ++i)
      children += (i ? "," : "") + std::string(R"({"name": "P)") + std::to_string(i) + R"(", "position": )" +
                  vec(layout.positions[i]) + "}";
    std::string runnerJson = engine.system<AssetDatabase>().find(prefix_ + "Flow")
                             ? R"(,{"name": "Runner", "components": [{"type": "EndlessModeEnemySpawner",
                                  "levelFlowSO": "@$Flow", "hasLevelStarted": "@$Started",
                                  "timeRationWhenPlanning": "@$Ratio", "minDistanceToPlayer": )" +
                                   std::to_string(layout.minDistanceToPlayer) + "}]}"
                             : std::string();
    // The optional parts carry their own leading comma and follow the creature, which is always
    // there. That is why layout.extraEntities has to begin with a comma too.
    std::string doc = R"({"entities": [
      {"name": "Creature", "tag": "Player", "position": )" + vec(layout.creature) + R"(,
       "components": [{"type": "PlayerStepProgrammerController", "enabled": false}]})" +
                      (layout.positions.empty() ? std::string()
                                                : R"(,{"name": "Spawns", "tag": "SpawnPositions", "children": [)" +
                                                      children + "]}") +
                      runnerJson +
                      layout.extraEntities + "]}";
    scene_ = &engine.createScene("Waves");
    engine.system<SceneLoader>().buildFromText(prefix_ + "scene.json", expand(doc), *scene_, &errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    for (Entity* root : scene_->roots()) engine.place(*root);
    creature_ = engine.findWithTag("Player");
    runner = engine.findComponent<EndlessModeEnemySpawner>();
  }

  // Looks an asset up by its short name. It puts the same prefix_ in front that expand() puts in
  // place of "$", so asset("Flow") finds what the texts call "$Flow".
  template <typename T> T* asset(const std::string& name) const {
    return engine.findSystem<AssetDatabase>()->get<T>(prefix_ + name);
  }
  std::string expand(const std::string& s) const { return replaceAll(s, "$", prefix_); }

  // Steps whole frames until `seconds` is covered. The 1e-4 slack absorbs float error in the
  // summed time: run(kFrame) plays exactly one frame and run(2 * kFrame) two, not one more.
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.runFrame(kFrame);
  }
  // Past the runner's 0.4 s start-up wait.
  void start() { run(0.5f); }

  // The tag alone is not enough to count as an enemy here. The entity must also have a
  // DeathController, which killOne() then uses without a further check.
  std::vector<Entity*> enemies() const {
    std::vector<Entity*> out;
    for (Entity* e : engine.findAllWithTag("Enemy")) {
      // Placed and not yet removed (a dead enemy removes itself through its OnDie binding).
      if (!e->isDestroyed() && e->getComponent<DeathController>()) out.push_back(e);
    }
    return out;
  }
  size_t living() const { return enemies().size(); }
  // Strikes one living enemy dead and lets the frame finish.
  void killOne() {
    // The list is taken afresh for each strike, since the previous kill may have removed one enemy
    // and placed others. The ASSERT leaves only this function, so a caller such as kill() goes on
    // after the failure.
    auto list = enemies();
    ASSERT_FALSE(list.empty());
    list.front()->getComponent<DeathController>()->Kill(creature_);
    engine.runFrame(kFrame);
  }
  // Each strike is followed by a frame of its own, so n kills also advance the clock by n frames.
  // Enemies placed by an early kill can be struck by a later one.
  void kill(int n) {
    for (int i = 0; i < n; ++i) killOne();
  }

  Engine engine;
  // The pointers below are borrowed from the engine above, which holds the scene and its
  // components. Tests that build an arena without a flow must not use `runner`.
  EndlessModeEnemySpawner* runner = nullptr;

 private:
  std::string prefix_;
  Scene* scene_ = nullptr;
  Entity* creature_ = nullptr;
};

// Nine kills play it through: five and then three in the first wave, one in the second. The last
// enemy asks for type "Duotsu", which the shared table maps to WvShielded, while the other steps
// name no type.
const char* kTwoPartWave = R"(
  {"type": "FullSpawnStep", "name": "$F5", "enemyControllerHolderSO": "@WvHolder", "numberToSpawn": 5},
  {"type": "WaitForKillsStep", "name": "$K5", "waitForKills": 5},
  {"type": "FullSpawnStep", "name": "$F3", "enemyControllerHolderSO": "@WvHolder", "numberToSpawn": 3},
  {"type": "WaitForKillsStep", "name": "$K3", "waitForKills": 3},
  {"type": "FullSpawnStep", "name": "$F1", "enemyControllerHolderSO": "@WvHolder", "numberToSpawn": 1,
   "enemyTypeToSpawn": "Duotsu"},
  {"type": "WaitForKillsStep", "name": "$K1", "waitForKills": 1},
  {"type": "Wave", "name": "$W1", "steps": ["@$F5", "@$K5", "@$F3", "@$K3"]},
  {"type": "Wave", "name": "$W2", "steps": ["@$F1", "@$K1"]},
  {"type": "LevelFlowScriptable", "name": "$Flow", "waves": ["@$W1", "@$W2"]})";

// Follows the chain from a death to the wait step's count, to the next step, to the next wave.
// killOne() runs a single frame, so each check after it also shows that the follow-up placement
// comes within that frame.
TEST(WavesScenario, TwoPartWaveCompletesInOrderAsEnemiesDie) {
  Arena a(kTwoPartWave);
  auto* flow = a.asset<LevelFlowScriptable>("Flow");
  int waveDone = 0;
  auto sub = flow->OnWaveDone.add([&] { ++waveDone; });

  // 21 frames make 0.35 s, short of the wait; the 6 frames after that bring the clock to 0.45 s,
  // just past it.
  a.run(0.35f);
  EXPECT_EQ(a.living(), 0u) << "nothing before the 0.4 s start-up wait";
  a.run(0.1f);
  ASSERT_EQ(a.living(), 5u);

  a.kill(4);
  EXPECT_EQ(a.living(), 1u);
  a.killOne();  // the fifth kill releases the three
  EXPECT_EQ(a.living(), 3u);
  EXPECT_EQ(flow->currentWave, 0);

  a.kill(2);
  EXPECT_EQ(waveDone, 0);
  a.killOne();  // the eighth kill ends the wave and places the next one at once
  EXPECT_EQ(waveDone, 1);
  EXPECT_EQ(flow->currentWave, 1);
  // The name proves two things at once: the second wave's step was reached, and its enemy type
  // chose the other row of the table.
  auto left = a.enemies();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->name(), "WvShielded");

  a.killOne();  // the last wave's end: no OnWaveDone, the flow is over for good
  EXPECT_TRUE(flow->isFlowDone);
  EXPECT_EQ(waveDone, 1);
  EXPECT_FALSE(flow->UpdateFlow());
}

// Flow, waves and steps are assets that keep their progress in themselves, so a new round depends
// on ResetVariables on the flow reaching down to them. The checks sample one value at each level.
TEST(WavesScenario, ReplaysIdenticallyAfterReset) {
  Arena a(kTwoPartWave);
  a.start();
  // 5 + 3 + 1 kills, the whole flow.
  a.kill(9);
  auto* flow = a.asset<LevelFlowScriptable>("Flow");
  ASSERT_TRUE(flow->isFlowDone);
  flow->ResetVariables();
  EXPECT_EQ(flow->currentWave, 0);
  EXPECT_EQ(a.asset<WaitForKillsStep>("K5")->kills, 0);
  EXPECT_EQ(a.asset<Wave>("W1")->currentStep, 0);
  // A second round on the same assets plays the same way.
  a.runner->SpawnCurrentStep();
  a.run(kFrame);
  EXPECT_EQ(a.living(), 5u);
  a.kill(5);
  EXPECT_EQ(a.living(), 3u);
}

// Living enemies by kill: 4, then 3 as the first wave ends, then 2, then 1 plus the one that $F1
// places, so 2 again, and finally 1. A death counts for the wait step that is current at that
// moment, no matter which step or wave placed the enemy.
TEST(WavesScenario, KillsCountOnlyForTheStepInProgress) {
  Arena a(R"(
    {"type": "FullSpawnStep", "name": "$F4", "enemyControllerHolderSO": "@WvHolder", "numberToSpawn": 4},
    {"type": "FullSpawnStep", "name": "$F1", "enemyControllerHolderSO": "@WvHolder", "numberToSpawn": 1},
    {"type": "WaitForKillsStep", "name": "$A1", "waitForKills": 1},
    {"type": "WaitForKillsStep", "name": "$B2", "waitForKills": 2},
    {"type": "WaitForKillsStep", "name": "$C1", "waitForKills": 1},
    {"type": "WaitForKillsStep", "name": "$D9", "waitForKills": 9},
    {"type": "Wave", "name": "$W1", "steps": ["@$F4", "@$A1"]},
    {"type": "Wave", "name": "$W2", "steps": ["@$B2", "@$F1", "@$C1"]},
    {"type": "Wave", "name": "$W3", "steps": ["@$D9"]},
    {"type": "LevelFlowScriptable", "name": "$Flow", "waves": ["@$W1", "@$W2", "@$W3"]})");
  a.start();
  ASSERT_EQ(a.living(), 4u);
  a.killOne();  // ends the first wave; the second one waits for kills of the older enemies
  auto* flow = a.asset<LevelFlowScriptable>("Flow");
  EXPECT_EQ(flow->currentWave, 1);
  // Two kills meet $B2, and the flow moves on through $F1 to $C1 in the same frame. $C1 must still
  // read 0, or the kill that opened it would be counted twice.
  a.kill(2);  // the second kill of the wave [wait 2, ...] finishes its wait
  EXPECT_EQ(a.asset<WaitForKillsStep>("B2")->kills, 2);
  EXPECT_EQ(a.asset<WaitForKillsStep>("C1")->kills, 0) << "kills before a step began are not its own";
  EXPECT_EQ(a.asset<WaitForKillsStep>("D9")->kills, 0);
  EXPECT_EQ(a.living(), 2u);  // one old enemy and the one just placed
  a.killOne();
  EXPECT_EQ(flow->currentWave, 2);
  EXPECT_EQ(a.asset<WaitForKillsStep>("C1")->kills, 1);
}

// The spawner step stands first in its wave, so it is already listening when $F1 places the only
// enemy. The flow does not wait on it: both that step and the enemy's are done by the time start()
// returns.
TEST(WavesScenario, PerKillSpawnerDoublesAndStopsAtTheWavesEnd) {
  Arena a(R"(
    {"type": "SpawnPerKillStep", "name": "$PK", "enemyKillSpawner": "WvKillSpawner", "spawnsPerKill": 2},
    {"type": "FullSpawnStep", "name": "$F1", "enemyControllerHolderSO": "@WvHolder", "numberToSpawn": 1},
    {"type": "WaitForKillsStep", "name": "$K3", "waitForKills": 3},
    {"type": "WaitForKillsStep", "name": "$K9", "waitForKills": 9},
    {"type": "Wave", "name": "$W1", "steps": ["@$PK", "@$F1", "@$K3"]},
    {"type": "Wave", "name": "$W2", "steps": ["@$K9"]},
    {"type": "LevelFlowScriptable", "name": "$Flow", "waves": ["@$W1", "@$W2"]})");
  // The spawner is an entity of its own, so it appears in the runner's spawnedEntities although
  // living() does not count it.
  a.start();
  auto* spawner = a.engine.findComponent<EnemyKillSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(a.living(), 1u);
  EXPECT_EQ(a.runner->spawnedEntities.size(), 2u);  // the spawner and the enemy

  // Every death, its own enemies' included, adds two: 1 -> 2 -> 3 -> 4.
  for (size_t expected : {2u, 3u, 4u}) {
    a.killOne();
    EXPECT_EQ(a.living(), expected);
  }
  // The third kill does both jobs: it still brings its two enemies, giving 4, and it meets $K3,
  // which ends the wave and switches the spawner off.
  EXPECT_EQ(a.asset<LevelFlowScriptable>("Flow")->currentWave, 1);
  EXPECT_FALSE(spawner->isActive);
  EXPECT_FALSE(spawner->entity().isDestroyed()) << "a switched-off spawner stays in the scene";

  a.killOne();  // no more doubling; the kill counts for the next wave
  EXPECT_EQ(a.living(), 3u);
  EXPECT_EQ(a.asset<WaitForKillsStep>("K9")->kills, 1);

  // A second Spawn of the same step in the round places nothing.
  EXPECT_TRUE(a.asset<SpawnPerKillStep>("PK")->Spawn({}, nullptr).empty());
}

// The planning ratio is set to 0.1 before the level starts. At that pace the 2.1 s run below would
// be worth only 0.21 s, so a second enemy can appear only if the spawner counts plain frame time.
TEST(WavesScenario, TimerSpawnerIgnoresThePlanningRatioAndStopsAtTheWavesEnd) {
  Arena a(R"(
    {"type": "SpawnOnTimerStep", "name": "$T", "enemyTimedSpawner": "WvTimerSpawner", "timeBetweenSpawn": 2},
    {"type": "WaitForKillsStep", "name": "$K1", "waitForKills": 1},
    {"type": "WaitForKillsStep", "name": "$K9", "waitForKills": 9},
    {"type": "Wave", "name": "$W1", "steps": ["@$T", "@$K1"]},
    {"type": "Wave", "name": "$W2", "steps": ["@$K9"]},
    {"type": "LevelFlowScriptable", "name": "$Flow", "waves": ["@$W1", "@$W2"]})");
  a.asset<FloatVariable>("Ratio")->value = 0.1f;  // planning: the world runs at a tenth
  a.run(0.45f);
  // The runner places the spawner shortly after 0.4 s. The two extra frames give the new entity
  // time to run its first update.
  a.run(2 * kFrame);
  EXPECT_EQ(a.living(), 1u) << "the first enemy comes on the spawner's first frame";
  a.run(2.1f);
  EXPECT_EQ(a.living(), 2u) << "two seconds of frame time, not of slowed time";
  // The step has already placed its spawner this round, so asking again yields nothing, as with
  // the per-kill step.
  EXPECT_TRUE(a.asset<SpawnOnTimerStep>("T")->Spawn({}, nullptr).empty());

  a.killOne();  // ends the wave: the timer stops, its enemy stays and counts for the next wave
  // Five seconds is more than two spawn intervals, so a timer that was still running would have
  // added enemies by now.
  a.run(5);
  EXPECT_EQ(a.living(), 1u);
  a.killOne();
  EXPECT_EQ(a.asset<WaitForKillsStep>("K9")->kills, 1);
}

// Both positions lie 0.5 from the creature, under the minimum of 1, so the filter leaves none. If
// the runner then placed nothing, the wait for two kills could not be met and the flow would
// stall.
TEST(WavesScenario, AllPositionsTooCloseFallsBackToAllPositions) {
  ArenaLayout layout;
  layout.positions = {{0.5f, 0, 0}, {-0.5f, 0, 0}};
  layout.minDistanceToPlayer = 1;
  Arena a(R"(
    {"type": "FullSpawnStep", "name": "$F2", "enemyControllerHolderSO": "@WvHolder", "numberToSpawn": 2},
    {"type": "WaitForKillsStep", "name": "$K2", "waitForKills": 2},
    {"type": "FullSpawnStep", "name": "$F1", "enemyControllerHolderSO": "@WvHolder", "numberToSpawn": 1},
    {"type": "Wave", "name": "$W1", "steps": ["@$F2", "@$K2"]},
    {"type": "Wave", "name": "$W2", "steps": ["@$F1"]},
    {"type": "LevelFlowScriptable", "name": "$Flow", "waves": ["@$W1", "@$W2"]})",
          layout);
  // The tally may already hold warnings from before this point, so the test compares against a
  // starting value rather than zero.
  int warningsBefore = log::tally().warnings;
  a.start();
  ASSERT_EQ(a.living(), 2u) << "the step still places its enemies";
  EXPECT_GT(log::tally().warnings, warningsBefore);
  EXPECT_NE(log::tally().lastWarnings.back().find("No spawn position is farther than"), std::string::npos);
  // The bound is the position's own 0.5 from the creature, plus 1 for the offset at which an enemy
  // is set beside its position, plus rounding slack.
  for (Entity* e : a.enemies()) EXPECT_LT(e->position().length(), 0.5f + 1.0f + 1e-3f);
  a.kill(2);
  EXPECT_EQ(a.asset<LevelFlowScriptable>("Flow")->currentWave, 1) << "the wait step was met";
  EXPECT_EQ(a.living(), 1u);
}

// The runner's comparison is strict: with a minimum of 1, the position at distance 1 is dropped
// and the one at 4 stays. The step spawners in the next test treat the same boundary the other
// way.
TEST(WavesScenario, PositionAtExactlyTheMinimumDistanceIsTooCloseForTheFlow) {
  ArenaLayout layout;
  layout.positions = {{1, 0, 0}, {4, 0, 0}};
  // A flow without waves is enough here: its presence gets the Runner entity written, and
  // ValidSpawnPositions() is called directly.
  Arena a(R"({"type": "LevelFlowScriptable", "name": "$Flow"})", layout);
  a.start();
  SpawnPositions valid = a.runner->ValidSpawnPositions();
  ASSERT_EQ(valid.size(), 1u);
  EXPECT_EQ(valid[0]->name(), "P1");
}

// A step spawner redraws a position below its minimum distance (1) up to 1,000 times and then keeps the
// last draw; a position exactly at the minimum is acceptable to it.
TEST(WavesScenario, StepSpawnerDrawsAwayFromTheCreatureButAlwaysPlaces) {
  struct Case {
    std::vector<Vec3> positions;
    std::vector<Vec3> acceptable;
  };
  // In the first case only the position at distance 1 will do, so 0.2 must be redrawn. In the
  // second, 0.2 and 0.5 are both too close, the draws run out, and either may be kept.
  const Case cases[] = {
      {{{0.2f, 0, 0}, {1, 0, 0}}, {{1, 0, 0}}},
      {{{0.2f, 0, 0}, {-0.5f, 0, 0}}, {{0.2f, 0, 0}, {-0.5f, 0, 0}}},
  };
  for (const Case& c : cases) {
    ArenaLayout layout;
    layout.positions = c.positions;
    // Zero for the runner's own minimum keeps its filter out of the matter; the distance tested is
    // the spawner's.
    layout.minDistanceToPlayer = 0;
    Arena a(R"(
      {"type": "SpawnOnTimerStep", "name": "$T", "enemyTimedSpawner": "WvTimerSpawner", "timeBetweenSpawn": 100},
      {"type": "Wave", "name": "$W1", "steps": ["@$T"]},
      {"type": "LevelFlowScriptable", "name": "$Flow", "waves": ["@$W1"]})",
            layout);
    a.start();
    a.run(2 * kFrame);
    auto* timer = a.engine.findComponent<EnemyTimerSpawner>();
    ASSERT_NE(timer, nullptr);
    // With 100 s between spawns the timer adds a single enemy during the test. These ten direct
    // calls bring the total to 11.
    for (int i = 0; i < 10; ++i) timer->InstantiateEnemyAtRandomPosition();
    auto list = a.enemies();
    ASSERT_EQ(list.size(), 11u);
    for (Entity* e : list) {
      // An enemy stands at spawnOffset from its chosen position, in whatever direction, so the
      // test compares the distance to the position with that offset instead of comparing
      // coordinates.
      bool atAcceptable = std::any_of(c.acceptable.begin(), c.acceptable.end(), [&](Vec3 p) {
        return std::abs((e->position() - p).length() - timer->spawnOffset) < 1e-3f;
      });
      EXPECT_TRUE(atAcceptable) << e->position().x << ", " << e->position().y;
    }
  }
}

// No frame runs between the two Kill calls, so the enemy has not yet been removed and can be
// revived. The step waits for five kills, so it stays current and its count can be read
// afterwards.
TEST(WavesScenario, DeathCountsOnceEvenWhenAnnouncedAgain) {
  Arena a(kTwoPartWave);
  a.start();
  auto list = a.enemies();
  ASSERT_EQ(list.size(), 5u);
  auto* d = list[0]->getComponent<DeathController>();
  Entity* creature = a.engine.findWithTag("Player");
  d->Kill(creature);
  d->SetAlive(true);  // made alive again before it is gone: a second death must not count
  d->Kill(creature);
  EXPECT_EQ(a.asset<WaitForKillsStep>("K5")->kills, 1);
}

// Five blocks are asked for and two positions exist. Each block uses up the position it takes, so
// the spawner has to stop at two with a warning instead of stacking blocks or drawing from an
// empty list.
TEST(WavesScenario, BlockSpawnerWithTooFewPositionsStopsWhenNoneIsLeft) {
  ArenaLayout layout;
  layout.positions = {{3, 0, 0}, {-3, 0, 0}};
  layout.extraEntities = R"(,{"name": "Blocks", "components": [{"type": "BlockObstacleSpawner",
                              "blockPrefab": "WvBlock", "numberOfBlockObstacles": 5}]})";
  Arena a("", layout);
  int warningsBefore = log::tally().warnings;
  a.run(2 * kFrame);
  auto blocks = a.engine.findAllWithTag("Block");
  ASSERT_EQ(blocks.size(), 2u);
  // A set drops duplicates, so two blocks on one position would leave a single value. Exact
  // comparison works because blocks sit right on their positions, and 3 and -3 are exact floats.
  std::set<float> xs;
  for (Entity* b : blocks) xs.insert(b->position().x);
  EXPECT_EQ(xs, (std::set<float>{-3, 3})) << "each position holds one block";
  EXPECT_TRUE(a.engine.findWithTag("SpawnPositions")->children().empty()) << "used positions are taken away";
  EXPECT_GT(log::tally().warnings, warningsBefore);
  EXPECT_EQ(a.engine.findComponent<BlockObstacleSpawner>()->placedBlocks(), 2);
}

// The wait of 1 s starts at the last death, not the first: two seconds with one enemy left bring
// nothing.
TEST(WavesScenario, StaticSpawnerRefillsAllPointsAfterTheLastDeath) {
  ArenaLayout layout;
  layout.extraEntities = R"(,{"name": "Static", "children": [
      {"name": "A", "position": [2, 2, 0]}, {"name": "B", "position": [-2, 2, 0]}, {"name": "C", "position": [0, -2, 0]}],
     "components": [{"type": "StaticEnemySpawner", "enemyPrefab": "WvEnemy", "waitTime": 1,
                     "spawnPoints": ["Static/A", "Static/B", "Static/C"]}]})";
  Arena a("", layout);
  a.run(kFrame);
  auto* s = a.engine.findComponent<StaticEnemySpawner>();
  ASSERT_EQ(a.living(), 3u);
  a.kill(2);
  a.run(2);
  EXPECT_EQ(a.living(), 1u) << "no refill while one is alive";
  a.killOne();
  EXPECT_EQ(s->numberOfEnemies, 0);
  // 0.8 s stays below the wait and the further 0.3 s passes it, which brackets the refill between
  // the two checks.
  a.run(0.8f);
  EXPECT_EQ(a.living(), 0u);
  a.run(0.3f);
  EXPECT_EQ(a.living(), 3u);
  EXPECT_EQ(s->numberOfEnemies, 3);
}


// The count must follow what was really placed. Were it set to the three listed points when only
// two remain, two deaths would leave it at 1 and no refill would follow.
TEST(WavesScenario, StaticSpawnerRefillsWhatItPlacedWhenAPointIsGone) {
  ArenaLayout layout;
  layout.extraEntities = R"(,{"name": "Static", "children": [
      {"name": "A", "position": [2, 2, 0]}, {"name": "B", "position": [-2, 2, 0]}, {"name": "C", "position": [0, -2, 0]}],
     "components": [{"type": "StaticEnemySpawner", "enemyPrefab": "WvEnemy", "waitTime": 0.5,
                     "spawnPoints": ["Static/A", "Static/B", "Static/C"]}]})";
  Arena a("", layout);
  a.run(kFrame);
  auto* s = a.engine.findComponent<StaticEnemySpawner>();
  ASSERT_EQ(a.living(), 3u);
  a.kill(3);
  // This falls within the 0.5 s wait, so the spawner meets the missing point at the moment it
  // refills.
  a.engine.findByPath("Static/C")->destroy();  // a point lost before the refill
  a.run(0.7f);
  ASSERT_EQ(a.living(), 2u) << "the refill fills the points that remain";
  EXPECT_EQ(s->numberOfEnemies, 2);
  a.kill(2);
  a.run(0.7f);
  EXPECT_EQ(a.living(), 2u) << "and refills again once those two are dead";
}

// The round scene's start: the loader puts the selected world's arena in (its spawn positions and its
// block obstacles), and the runner finds the arena's positions by tag once the level starts.
TEST(WavesScenario, LevelLoaderPlacesTheWorldsArenaForTheRunner) {
  // The scene itself has no spawn positions here; they come only with the WvArena template, so the
  // runner can place enemies only if the loader has put the arena in first.
  ArenaLayout layout;
  layout.templates.emplace_back("WvArena", R"({"name": "WvArena", "children": [
    {"name": "Spawns", "tag": "SpawnPositions", "children": [
      {"name": "A", "position": [3, 3, 0]}, {"name": "B", "position": [-3, 3, 0]}, {"name": "C", "position": [0, -3, 0]}]},
    {"name": "Blocks", "components": [{"type": "BlockObstacleSpawner", "blockPrefab": "WvBlock",
                                        "numberOfBlockObstacles": 1}]}]})");
  layout.positions = {};
  layout.extraEntities = R"(,
    {"name": "Selector", "components": [{"type": "CreatureSelectorHandler", "creatureHolder": "@$Holder"}]},
    {"name": "Level", "components": [{"type": "LevelLoader", "wasRetry": "@$Retry",
      "maxNumberOfCoinsToSpawn": "@$Coins", "numberOfEnemiesSpawned": "@$Spawned"}]})";
  // The starting values are chosen to differ from the expected ones, so each check proves a write:
  // Spawned goes from 9 to 0, Retry from true to false, Coins to the world's 7. One available
  // level leaves no choice of arena.
  Arena a(R"(
    {"type": "BoolVariable", "name": "$Retry", "value": true},
    {"type": "IntVariable", "name": "$Coins"}, {"type": "IntVariable", "name": "$Spawned", "value": 9},
    {"type": "StringVariable", "name": "$Scene", "value": "Round"},
    {"type": "CreatureInformation", "name": "$World", "sceneName": "@$Scene", "maxNumberOfCoinsPerLevel": 7,
     "availableLevels": [{"levelPrefab": "WvArena"}]},
    {"type": "CreatureHolder", "name": "$Holder", "creatures": ["@$World"]},
    {"type": "FullSpawnStep", "name": "$F2", "enemyControllerHolderSO": "@WvHolder", "numberToSpawn": 2},
    {"type": "WaitForKillsStep", "name": "$K2", "waitForKills": 2},
    {"type": "Wave", "name": "$W1", "steps": ["@$F2", "@$K2"]},
    {"type": "LevelFlowScriptable", "name": "$Flow", "waves": ["@$W1"]})",
          layout);
  a.start();
  auto* loader = a.engine.findComponent<LevelLoader>();
  ASSERT_NE(loader->placedLevel(), nullptr);
  EXPECT_EQ(loader->placedLevel()->parent(), &loader->entity());
  EXPECT_EQ(a.asset<IntVariable>("Coins")->value, 7);
  EXPECT_EQ(a.asset<IntVariable>("Spawned")->value, 0);
  EXPECT_FALSE(a.asset<BoolVariable>("Retry")->value);
  EXPECT_EQ(a.engine.findAllWithTag("Block").size(), 1u);
  // The block took one of the three positions; the runner places on the two left.
  EXPECT_EQ(a.runner->ValidSpawnPositions().size(), 2u);
  EXPECT_EQ(a.living(), 2u);
  // Two kills meet the only wait step of the only wave, so the flow ends.
  a.kill(2);
  EXPECT_TRUE(a.asset<LevelFlowScriptable>("Flow")->isFlowDone);
}

}  // namespace
}  // namespace dl::test
