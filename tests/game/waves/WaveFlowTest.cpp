// The level-flow bookkeeping on its own: waves and steps as plain assets, no entities placed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentChecker.h"
#include "engine/data/SceneLoader.h"
#include "game/Objects/WaveSystem/EnemyControllerHolderSO.h"
#include "game/Objects/WaveSystem/LevelFlowScriptable.h"
#include "game/Objects/WaveSystem/LevelInformationHolder.h"
#include "game/Objects/WaveSystem/Steps.h"
#include "game/Objects/WaveSystem/Wave.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {

// The order of the list matters: a wave works through its steps from first to last.
std::shared_ptr<Wave> waveOf(std::vector<std::shared_ptr<Step>> steps) {
  auto w = std::make_shared<Wave>();
  for (auto& s : steps) w->AddStep(s);
  return w;
}

// Feeds kills to a flow and counts its OnWaveDone events. The callback captures this, so a Flow
// must stay where it was built; a copy would still count into the old one. sub comes last because
// its initialiser needs flow, and because members are destroyed in reverse, which ends the
// subscription before the counter and the flow go.
struct Flow {
  LevelFlowScriptable flow;
  int waveDone = 0;
  Subscription sub = flow.OnWaveDone.add([this] { ++waveDone; });
  void kill(int n) {
    for (int i = 0; i < n; ++i) {
      // Each kill gets its own update rather than one for the batch, so a kill that ends a wave
      // moves the flow on before the next kill is counted. Spawn follows only when UpdateFlow asks
      // for it.
      flow.EnemyKilled();
      if (flow.UpdateFlow()) flow.Spawn({}, nullptr);
    }
  }
};

// Three kills play both waves: the first leaves wave 0 at 1 of 2, the second finishes it and
// raises the event, the third meets wave 1's count of 1 and ends the flow.
TEST(WaveFlow, WaitWaveFinishesOnItsCountAndTheLastWaveEndsTheFlowForGood) {
  Flow f;
  auto wait2 = WaitForKillsStep::Build(2);
  auto wait1 = WaitForKillsStep::Build(1);
  f.flow.AddWave(waveOf({wait2}));
  f.flow.AddWave(waveOf({wait1}));
  f.flow.ResetVariables();
  f.flow.Spawn({}, nullptr);

  f.kill(1);
  EXPECT_EQ(f.flow.currentWave, 0);
  f.kill(1);
  EXPECT_EQ(f.flow.currentWave, 1);
  EXPECT_EQ(f.waveDone, 1);
  f.kill(1);
  EXPECT_TRUE(f.flow.isFlowDone);
  EXPECT_EQ(f.waveDone, 1) << "no OnWaveDone after the last wave";
  // Repeated on purpose: late updates must neither restart a finished flow nor ask for another
  // spawn.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.flow.UpdateFlow());
  EXPECT_TRUE(f.flow.Spawn({}, nullptr).empty());

  f.flow.ResetVariables();  // the same assets replay
  // The reset has to reach through the waves into their steps. wait2 counted 2 kills in the first
  // play, and a leftover count would finish it too early in the second.
  EXPECT_EQ(wait2->kills, 0);
  f.kill(2);
  EXPECT_EQ(f.flow.currentWave, 1);
}

TEST(WaveFlow, EmptyFlowsWavesAndEntries) {
  LevelFlowScriptable none;
  // False means there is nothing to spawn, not that the flow goes on; isFlowDone tells the end.
  EXPECT_FALSE(none.UpdateFlow()) << "a flow without waves is finished at its first update";
  EXPECT_TRUE(none.isFlowDone);
  EXPECT_FALSE(none.TickTimer(1));

  Wave noSteps;
  EXPECT_TRUE(noSteps.IsWaveDone());
  EXPECT_FALSE(noSteps.TickTimer(1));
  noSteps.EnemyKilled();  // nothing to count for

  // An empty wave entry is passed over like a finished wave.
  Flow f;
  // With the null entry current, Spawn and TickTimer have to cope without a wave. The update then
  // needs no kill: it steps from 0 to 1 and returns true so that the real wave gets spawned.
  f.flow.waves.push_back(nullptr);
  f.flow.AddWave(waveOf({WaitForKillsStep::Build(1)}));
  f.flow.ResetVariables();
  EXPECT_TRUE(f.flow.Spawn({}, nullptr).empty());
  EXPECT_FALSE(f.flow.TickTimer(1));
  EXPECT_TRUE(f.flow.UpdateFlow());
  EXPECT_EQ(f.flow.currentWave, 1);
}

// IsWaveDone is more than a query: it moves currentStep when the current step is finished. All
// three steps need 0 kills, yet the calls answer false, false, true while currentStep goes 1, 2,
// 3, so an extra call can skip ahead.
TEST(WaveFlow, IsWaveDoneAdvancesOneStepPerCall) {
  auto w = waveOf({WaitForKillsStep::Build(0), WaitForKillsStep::Build(0), WaitForKillsStep::Build(0)});
  w->ResetVariables();
  EXPECT_FALSE(w->IsWaveDone());
  EXPECT_EQ(w->currentStep, 1);
  EXPECT_FALSE(w->IsWaveDone());
  EXPECT_TRUE(w->IsWaveDone());
  EXPECT_EQ(w->currentStep, 3);
}

TEST(WaveFlow, OnlyATimerStepInProgressAsksForAnUpdate) {
  auto timer = SpawnOnTimerStep::Build(EnemyType::Dotsu, 5, TemplateRef{});
  auto w = waveOf({WaitForKillsStep::Build(1), timer});
  w->ResetVariables();
  EXPECT_FALSE(w->TickTimer(0.1f));
  w->EnemyKilled();
  EXPECT_FALSE(w->IsWaveDone());
  // The kill and the IsWaveDone call made the timer step current. It asks for an update at the
  // first 0.1 already, although its timeBetweenSpawn is 5.
  EXPECT_TRUE(w->TickTimer(0.1f));
  // Without a template the step logs and counts as placed, so the wave is not held on it for good.
  EXPECT_TRUE(w->Spawn({}, nullptr).empty());
  EXPECT_TRUE(timer->hasBeenSpawned);
  EXPECT_EQ(w->currentStep, 2);
}

// The numbers passed in differ from the defaults checked at the end (3 against 2, 7 against 10),
// so a builder that dropped its argument would fail. spawnOffset is not passed and must stay 1.
TEST(WaveFlow, BuildersSetTheGivenFieldsAndKeepTheDefaults) {
  EnemyControllerHolderSO holder;
  auto full = FullSpawnStep::Build(EnemyType::TriptR, 4, &holder);
  EXPECT_EQ(full->enemyTypeToSpawn, EnemyType::TriptR);
  EXPECT_EQ(full->numberToSpawn, 4);
  EXPECT_EQ(full->spawnOffset, 1);
  EXPECT_EQ(full->enemyControllerHolderSO, &holder);
  auto timer = SpawnOnTimerStep::Build(EnemyType::Duotsu, 7, TemplateRef{"T"});
  EXPECT_EQ(timer->spawnType, EnemyType::Duotsu);
  EXPECT_EQ(timer->timeBetweenSpawn, 7);
  EXPECT_EQ(timer->enemyTimedSpawner.name, "T");
  EXPECT_FALSE(timer->hasBeenSpawned);
  auto perKill = SpawnPerKillStep::Build(EnemyType::Dotsu, 3, &holder, TemplateRef{"K"});
  EXPECT_EQ(perKill->spawnsPerKill, 3);
  EXPECT_EQ(perKill->enemyKillSpawner.name, "K");
  EXPECT_EQ(perKill->enemyControllerHolderSO, &holder);
  auto wait = WaitForKillsStep::Build(5);
  EXPECT_EQ(wait->waitForKills, 5);
  EXPECT_EQ(wait->kills, 0);
  EXPECT_EQ(SpawnPerKillStep().spawnsPerKill, 2);
  EXPECT_EQ(SpawnOnTimerStep().timeBetweenSpawn, 10);
}

TEST(WaveFlow, EnemyTableGivesTheFirstMatchingKind) {
  EnemyControllerHolderSO holder;
  // Dotsu is listed twice to show that the earlier row, "A", wins over "C". A kind without a row
  // gives an invalid reference, which callers can detect with valid().
  holder.enemies = {{TemplateRef{"A"}, EnemyType::Dotsu}, {TemplateRef{"B"}, EnemyType::Duotsu},
                    {TemplateRef{"C"}, EnemyType::Dotsu}};
  EXPECT_EQ(holder.GetEnemy(EnemyType::Dotsu).name, "A");
  EXPECT_EQ(holder.GetEnemy(EnemyType::Duotsu).name, "B");
  EXPECT_FALSE(holder.GetEnemy(EnemyType::Joker).valid());
}

TEST(WaveFlow, LevelInformationHolderCopiesAllButTheKillCount) {
  LevelInformationHolder a, b;
  b.ID = 4;
  b.level.levelPrefab.name = "Arena4";
  b.price = 300;
  b.forceUnlock = true;
  b.numberOfEnemiesToKill = 12;
  a.FillWith(b);
  EXPECT_EQ(a.ID, 4);
  EXPECT_EQ(a.level.levelPrefab.name, "Arena4");
  EXPECT_TRUE(a.IsUnlocked());
  // The target keeps its own 5 instead of taking the 12. The price check below includes the
  // boundary: 300 meets a price of 300, 299 does not.
  EXPECT_EQ(a.numberOfEnemiesToKill, 5);
  EXPECT_TRUE(a.CheckCanScoreUnlock(300));
  EXPECT_FALSE(a.CheckCanScoreUnlock(299));
}

// The shipped flows load, name only kinds the enemy table lists, and name templates that exist.
TEST(WaveFlow, ShippedLevelFlowsAreComplete) {
  const std::filesystem::path content = dl::test::contentDir();
  std::vector<std::string> errors;
  checkContent(content, &errors);
  // The check covers the whole content folder, so only errors that mention the waves or the two
  // spawner templates fail this test.
  for (auto& e : errors)
    for (const char* mine : {"waves/", "EnemyTimerSpawner.json", "EnemyKillSpawner.json"})
      if (e.find(mine) != std::string::npos) ADD_FAILURE() << e;
  Engine game;  // the shipped waves in a game of their own
  AssetDatabase& db = game.system<AssetDatabase>();
  db.loadFolder(content / "assets", content, nullptr);
  auto* holder = db.get<EnemyControllerHolderSO>("EnemyControllerHolder");
  ASSERT_NE(holder, nullptr);
  std::set<EnemyType> listed;
  SceneLoader& loader = game.system<SceneLoader>();
  loader.setContentRoot(content);
  for (auto& pair : holder->enemies) {
    listed.insert(pair.type);
    EXPECT_TRUE(loader.hasTemplate(pair.controller.name)) << pair.controller.name;
  }
  // A set counts repeated kinds once, so extra rows for one kind cannot hide a missing one.
  EXPECT_EQ(listed.size(), 4u) << "every EnemyType";
  auto flows = db.allOf<LevelFlowScriptable>();
  // Guards the loop below, which would pass without checking anything if no flow had loaded.
  EXPECT_GE(flows.size(), 3u);
  for (auto* flow : flows) {
    for (Wave* w : flow->waves) {
      // A flow passes over an empty wave entry at run time, but in shipped content it counts as a
      // failure.
      ASSERT_NE(w, nullptr) << flow->name();
      for (Step* s : w->steps) {
        ASSERT_NE(s, nullptr) << w->name();
        if (auto* f = dynamic_cast<FullSpawnStep*>(s)) {
          // Compares pointers: the step must use the very table whose kinds were collected above,
          // or the next check would say nothing about it.
          EXPECT_EQ(f->enemyControllerHolderSO, holder) << s->name();
          EXPECT_TRUE(listed.count(f->enemyTypeToSpawn)) << s->name();
        }
        if (auto* t = dynamic_cast<SpawnOnTimerStep*>(s)) {
          EXPECT_TRUE(loader.hasTemplate(t->enemyTimedSpawner.name));
        }
        if (auto* k = dynamic_cast<SpawnPerKillStep*>(s)) {
          EXPECT_TRUE(loader.hasTemplate(k->enemyKillSpawner.name));
        }
      }
    }
  }
}

}  // namespace
}  // namespace dl::test
