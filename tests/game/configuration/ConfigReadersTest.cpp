// The configuration readers: enemy tuning, the arcade flow, the game design documents and the player
// defaults, applied once or following later arrivals; damaged documents give the defaults.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Configuration/Readers/Readers.h"
#include "game/Objects/Enemies/Tuning/DuotsuSettingsSO.h"
#include "game/Objects/Enemies/Tuning/DutsoSettingsSO.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"
#include "game/Objects/WaveSystem/LevelFlowScriptable.h"
#include "game/Objects/WaveSystem/Steps.h"
#include "game/Objects/WaveSystem/Wave.h"
#include "tests/ConfigServerProcess.h"
#include "tests/game/configuration/ConfigFixture.h"

namespace dl::test {
namespace {

// Readers are tested against sources that are already loaded: write the document, build(),
// loadSources(), create a reader, point it at its targets, then load() it. Later changes go
// through arrive().
class Readers : public ConfigFixture {
 protected:
  // The reader is placed before it has any targets, so a test must assign them before calling
  // load().
  template <class R> R* reader() {
    Entity* e = scene_->createEntity("Reader", config_);
    R* r = e->addComponent<R>();
    engine_->place(*e);
    return r;
  }
  // Runs the routine for up to 200 frames. The assertion leaves only this helper, so the calling
  // test continues after a failure here.
  template <class R> void load(R* r) {
    RoutineHandle h = r->startRoutine(r->Load());
    frameUntil([&] { return h.done(); }, 200);
    ASSERT_TRUE(h.done());
  }
  // Rewrites the offline copy and re-interprets it: a later configuration arrival.
  void arrive(const std::vector<std::string>& lines) {
    // The whole resource is replaced, so a key not in the new lines is gone; an empty list leaves
    // just the header.
    writeConfig(lines);
    offline_->UpdateConfig();
    // Gives up after 20 frames without reporting it; a stalled arrival shows only in the caller's
    // expectations.
    frameUntil([&] { return offline_->hasLoadedConfig; }, 20);
  }
};

TEST_F(Readers, EnemyTuningFollowsEveryArrivalAndDefaultsWhenAbsentOrDamaged) {
  writeConfig({"EnviromentName,string,Offline"});
  build();
  loadSources();
  auto dutso = std::make_shared<DutsoSettingsSO>();
  auto duotsu = std::make_shared<DuotsuSettingsSO>();
  auto* r = reader<DutsoSettingsRemoteConfig>();
  r->dutsoSO = dutso.get();
  auto* r2 = reader<DuotsuSettingsRemoteConfig>();
  r2->duotsoSO = duotsu.get();
  load(r);
  load(r2);
  // A working source without the key: the no-key values, not the construction values 3 / 0.3.
  EXPECT_FLOAT_EQ(dutso->speed, 5);
  EXPECT_FLOAT_EQ(dutso->rotationSpeed, 1.6f);
  EXPECT_FLOAT_EQ(duotsu->speed, 4);
  EXPECT_TRUE(r->isFollowing());

  arrive({offlineJson("DutsoSettings", R"({"speed": 7})"), offlineJson("DuotsuSettings", R"({"speed": 2, "rotation_speed": 0.5})")});
  EXPECT_FLOAT_EQ(dutso->speed, 7);
  EXPECT_FLOAT_EQ(dutso->rotationSpeed, 0);  // a member missing from a present document reads as 0
  EXPECT_FLOAT_EQ(duotsu->speed, 2);

  // The tally keeps running, so errors are measured from a starting count. The two damaged
  // documents, one with text for a number and one that is no JSON, add one error each and bring
  // back the defaults 5 and 4 in place of 7 and 2.
  int errors = log::tally().errors;
  arrive({offlineJson("DutsoSettings", R"({"speed": "fast"})"), "DuotsuSettings,json,{not json"});
  EXPECT_EQ(log::tally().errors, errors + 2);
  EXPECT_FLOAT_EQ(dutso->speed, 5);
  EXPECT_FLOAT_EQ(duotsu->speed, 4);
}

TEST_F(Readers, ARemoteDocumentThatDoesNotReadIsLoggedAndTheDefaultUsed) {
  ConfigServerProcess server;
  ASSERT_TRUE(server.running());
  server.writeEnvironment(kDevEnv, {{"EnviromentName", "Development"},
                                    {"DutsoSettings", "{\"speed\": 7,"},  // a document cut short
                                    {"DuotsuSettings", {{"speed", "fast"}}}});
  // Three different speeds reveal which source was used: 7 stands in the broken remote text, 3 in
  // the offline copy, and 5 is the reader's default.
  writeConfig({offlineJson("DutsoSettings", R"({"speed": 3})")});
  std::string url = server.url();
  build(&url);
  loadSources();
  // Damaged documents do not make the remote source as a whole fail, so the readers still ask it
  // rather than the offline copy.
  ASSERT_TRUE(remote_->IsWorking());
  auto dutso = std::make_shared<DutsoSettingsSO>();
  auto duotsu = std::make_shared<DuotsuSettingsSO>();
  auto* r = reader<DutsoSettingsRemoteConfig>();
  r->dutsoSO = dutso.get();
  auto* r2 = reader<DuotsuSettingsRemoteConfig>();
  r2->duotsoSO = duotsu.get();
  // Counted after the sources have loaded, so the two errors belong to the readers.
  int errors = log::tally().errors;
  load(r);
  load(r2);
  EXPECT_EQ(log::tally().errors, errors + 2);
  EXPECT_FLOAT_EQ(dutso->speed, 5);  // the reader's default, not a crash and not the offline value
  EXPECT_FLOAT_EQ(duotsu->speed, 4);
}

TEST_F(Readers, AReaderDestroyedBeforeTheHandlerHearsNoLaterArrival) {
  writeConfig({});
  build();
  loadSources();
  auto dutso = std::make_shared<DutsoSettingsSO>();
  auto* r = reader<DutsoSettingsRemoteConfig>();
  r->dutsoSO = dutso.get();
  load(r);
  r->entity().destroy();
  // Lets the destruction take effect before the next arrival.
  frame();
  // A marker value: a subscription that outlived its reader would overwrite it with 9.
  dutso->speed = 1;
  arrive({offlineJson("DutsoSettings", R"({"speed": 9})")});
  EXPECT_FLOAT_EQ(dutso->speed, 1);
}

TEST_F(Readers, ArcadeFlowBuildsFreshWavesAndFallsBackWithoutTheDocument) {
  // Names appear in mixed case, FULL_SPAWN beside wait_for_kills and Duotsu beside triptr, and all
  // four must be recognised. Only joker and explode are unknown.
  writeConfig({offlineJson("ArcadeLevelFlow", R"({"LevelFlow": [ {"Wave": [{"type": "FULL_SPAWN", "enemy_type": "Duotsu", "number_to_spawn": 3}, {"type": "wait_for_kills", "number_to_kill": 5}]}, {"Wave": [{"type": "spawn_on_timer", "enemy_type": "triptr", "time_between_spawn": 4}, {"type": "spawn_per_kill", "enemy_type": "joker", "spawns_per_kill": 2}, {"type": "explode"}]}]})")});
  build();
  loadSources();
  auto flow = std::make_shared<LevelFlowScriptable>();
  auto fallback = std::make_shared<LevelFlowScriptable>();
  auto fallbackWave = std::make_shared<Wave>();
  // The flow holds plain pointers, so fallbackWave has to stay alive as long as either flow may
  // use it.
  fallback->waves = {fallbackWave.get()};
  auto* r = reader<ArcadeModeRemoteConfig>();
  r->levelFlowSO = flow.get();
  r->fallbackFlowSO = fallback.get();
  int errors = log::tally().errors;
  load(r);
  ASSERT_EQ(flow->waves.size(), 2u);
  ASSERT_EQ(flow->waves[0]->steps.size(), 2u);
  auto* full = dynamic_cast<FullSpawnStep*>(flow->waves[0]->steps[0]);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->enemyTypeToSpawn, EnemyType::Duotsu);
  EXPECT_EQ(full->numberToSpawn, 3);
  EXPECT_EQ(dynamic_cast<WaitForKillsStep*>(flow->waves[0]->steps[1])->waitForKills, 5);
  auto* timer = dynamic_cast<SpawnOnTimerStep*>(flow->waves[1]->steps[0]);
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->spawnType, EnemyType::TriptR);
  auto* perKill = dynamic_cast<SpawnPerKillStep*>(flow->waves[1]->steps[1]);
  ASSERT_TRUE(perKill);
  EXPECT_EQ(perKill->enemyTypeToSpawn, EnemyType::Dotsu);  // "joker" has no name in the document
  EXPECT_TRUE(dynamic_cast<FullSpawnStep*>(flow->waves[1]->steps[2]));  // an unknown type: a full spawn
  // "joker", "explode", and the missing kind of the step that "explode" became
  EXPECT_EQ(log::tally().errors, errors + 3);
  // Several errors were logged, so the message is searched for instead of being expected at a
  // fixed place.
  const auto& last = log::tally().lastErrors;
  EXPECT_NE(std::find(last.begin(), last.end(), "Could not find explode"), last.end());

  // Kept only to compare its address. After the next arrival the wave may no longer exist, so it
  // must not be dereferenced.
  Wave* first = flow->waves[0];
  arrive({});  // a later arrival without the document installs the fallback's very waves
  EXPECT_EQ(flow->waves, fallback->waves);
  EXPECT_NE(first, fallbackWave.get());
  // An empty list is a valid flow without waves and is installed as such; only an absent or
  // unreadable document brings the fallback.
  arrive({offlineJson("ArcadeLevelFlow", R"({"LevelFlow": []})")});
  EXPECT_TRUE(flow->waves.empty());
  arrive({offlineJson("ArcadeLevelFlow", R"({"LevelFlow": [{"NoWave": 1}]})")});  // unreadable: as if absent
  EXPECT_EQ(flow->waves, fallback->waves);
}

TEST_F(Readers, ScoreAmountsFillWhatTheListHoldsAndAnEmptyListNothing) {
  writeConfig({offlineJson("ScoreAmounts", R"({"score1": 11, "score2": 22, "score3": 33, "score4": 44})")});
  build();
  loadSources();
  std::vector<std::shared_ptr<FloatVariable>> vals;
  for (int i = 0; i < 2; ++i) vals.push_back(std::make_shared<FloatVariable>());
  auto* r = reader<GameDesignRemoteConfig>();
  // The first two amounts, 11 and 22, have a target; 33 and 44 have none.
  r->scores = {vals[0].get(), vals[1].get()};  // shorter than four: what is there, and a warning
  int warnings = log::tally().warnings;
  load(r);
  EXPECT_FLOAT_EQ(vals[0]->value, 11);
  EXPECT_FLOAT_EQ(vals[1]->value, 22);
  EXPECT_GT(log::tally().warnings, warnings);
  r->scores.clear();
  // Another marker: with the list cleared, the arriving 99 must not reach the variable the reader
  // used to fill.
  vals[0]->value = 1;
  arrive({offlineJson("ScoreAmounts", R"({"score1": 99, "score2": 98, "score3": 97, "score4": 96})")});
  EXPECT_FLOAT_EQ(vals[0]->value, 1);
}

TEST_F(Readers, PlayerDefaultsApplyOnceAndAMissingDocumentIsSkipped) {
  writeConfig({});
  build();
  loadSources();
  PlayerInformationScriptable profile;
  auto baseSpeed = std::make_shared<FloatVariable>();
  baseSpeed->value = 12;
  auto maxHealth = std::make_shared<IntVariable>();
  profile.baseSpeed = baseSpeed.get();
  profile.maxHealthUpgrades = maxHealth.get();
  auto* r = reader<PlayerInformationRemoteConfig>();
  r->playerInfo = &profile;
  load(r);  // no document: the profile keeps its values
  EXPECT_FLOAT_EQ(baseSpeed->value, 12);
  EXPECT_FLOAT_EQ(profile.staminaMultiplier, 1);

  // A second reader is needed to see the document applied, since the first has already finished
  // its load without one. Here the document arrives before load(), so it is found at once.
  auto* r2 = reader<PlayerInformationRemoteConfig>();
  r2->playerInfo = &profile;
  arrive({offlineJson("PlayerDefaults", R"({"name": "x", "speedMultiplier": 1.5, "staminMultiplier": 2, "healthBaseState": 10, "speedBaseState": 9, "healthMaxState": 30})")});
  load(r2);
  // The base speed and the health maximum are written through the variables the profile points to,
  // the multipliers and base health into the profile itself.
  EXPECT_FLOAT_EQ(baseSpeed->value, 9);
  EXPECT_FLOAT_EQ(profile.speedMultiplier, 1.5f);
  EXPECT_EQ(profile.baseHealth, 10);
  EXPECT_EQ(maxHealth->value, 30);
  EXPECT_FALSE(r2->isFollowing());  // applied once: later arrivals do not reach it
  // The first reader is also still alive and points to the same profile, so the speed staying at 9
  // shows that neither of them took the 3.
  arrive({offlineJson("PlayerDefaults", R"({"speedBaseState": 3})")});
  EXPECT_FLOAT_EQ(baseSpeed->value, 9);
}

}  // namespace
}  // namespace dl::test
