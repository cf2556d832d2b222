// The configuration source: the offline copy's cleaning and interpretation (with its faults mended),
// the remote source's freshness and failure, the facade's fall-back rule, the single-value reader and
// the build-environment check.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/StringVariable.h"
#include "game/Objects/Configuration/Source/EnviromentChecker.h"
#include "game/Objects/Configuration/Source/OfflineConfigText.h"
#include "tests/game/configuration/ConfigFixture.h"

namespace dl::test {
namespace {

TEST(OfflineConfigText, CleaningAsWritten) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"k,int,5\n", "k,int,5"},
      // a JSON document written as a quoted field with doubled quotes reads back as plain JSON
      {"k,json,\"{\"\"speed\"\": 7, \"\"name\"\": \"\"a b\"\"}\"\n", "k,json,{\"speed\": 7, \"name\": \"a b\"}"},
      {"a,json,\"{\"\"x\"\": 1}\"\nb,int,2\n", "a,json,{\"x\": 1}\nb,int,2"},
      // one character between two enclosing quotes: the occurrences do not overlap, the closing one stays
      {"k,string,\"x\"\n", "k,string,x\""},
      {"", ""},
      {"\"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(offlineconfig::RemoveUnwantedChars(c.in), c.out) << c.in;
}

TEST(OfflineConfigText, LinesSplitIntoKeyAndValue) {
  std::string k, v;
  ASSERT_TRUE(offlineconfig::SplitLine("k,int,5", k, v));
  EXPECT_EQ(k, "k");
  EXPECT_EQ(v, "5");
  ASSERT_TRUE(offlineconfig::SplitLine("k,only", k, v));
  EXPECT_EQ(v, "only");
  ASSERT_TRUE(offlineconfig::SplitLine("doc,json,{\"a\": 1, \"b\": 2}", k, v));
  EXPECT_EQ(v, "{\"a\": 1, \"b\": 2}");
  EXPECT_FALSE(offlineconfig::SplitLine("no comma here", k, v));
  EXPECT_EQ(offlineconfig::ParseInt("42"), 42);
  EXPECT_EQ(offlineconfig::ParseInt("4.2"), std::nullopt);
  EXPECT_EQ(offlineconfig::ParseFloat("1.5"), 1.5f);
  EXPECT_EQ(offlineconfig::ParseFloat("1,5"), std::nullopt);
  EXPECT_EQ(offlineconfig::ParseFloat("nan"), std::nullopt);
}

using OfflineSource = ConfigFixture;

TEST_F(OfflineSource, TwoHundredFiftyLinesTakeFourFrames) {
  std::vector<std::string> lines;
  for (int i = 1; i < 250; ++i) lines.push_back("key" + std::to_string(i) + ",int," + std::to_string(i));
  writeConfig(lines);  // with the header: 250 lines
  build();
  RoutineHandle h = offline_->startRoutine(offline_->Load());
  int frames = 1;  // the routine ran its first part when started
  while (!offline_->hasLoadedConfig && frames < 10) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 4);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(offline_->configDict.size(), 250u);
  EXPECT_EQ(offline_->GetRemoteSettings("key249", 0), 249);
}

TEST_F(OfflineSource, ABadLineOrARepeatedKeyIsLoggedAndSkippedAndTheRestIsRead) {
  writeConfig({"a,int,1", "this line has no comma", "a,int,2", "b,float,2.5", "c,string,text", "d,int,x"});
  build();
  int errors = log::tally().errors;
  offline_->startRoutine(offline_->Load());
  frameUntil([&] { return offline_->hasLoadedConfig; }, 10);
  ASSERT_TRUE(offline_->hasLoadedConfig);
  EXPECT_EQ(log::tally().errors, errors + 2);
  EXPECT_EQ(offline_->GetRemoteSettings("a", 0), 1);  // the first of the two is kept
  EXPECT_EQ(offline_->GetRemoteSettings("b", 0.0f), 2.5f);
  EXPECT_EQ(offline_->GetRemoteSettings("c", "none"), "text");
  EXPECT_EQ(offline_->GetRemoteSettings("d", 7), 7);  // does not parse: the default
  EXPECT_EQ(offline_->GetRemoteSettings("missing", 3), 3);
}

using RemoteSource = ConfigFixture;

TEST_F(RemoteSource, AFailedFetchFallsBackAndCountsAsReceivedForFiveMinutes) {
  writeConfig({"n,int,7", "EnviromentName,string,Offline"});
  build();  // no services: the fetch fails like an unreachable service, on a later frame
  loadSources();
  EXPECT_TRUE(remote_->hasReceived);
  EXPECT_FALSE(remote_->IsWorking());
  EXPECT_EQ(remote_->enviroment, "No name");
  EXPECT_EQ(facade_->GetConfig(), static_cast<IConfigHandler*>(offline_));
  EXPECT_TRUE(facade_->HasReceivedLatestConfig());
  EXPECT_EQ(facade_->GetRemoteSettings("n", 0), 7);
  EXPECT_EQ(facade_->GetRemoteSettings("EnviromentName", "x"), "Offline");

  clock_.advance(std::chrono::seconds(4 * 60 + 59));
  EXPECT_TRUE(remote_->HasReceivedLatestConfig());
  EXPECT_FALSE(remote_->isFetching);
  // Five minutes after the last fetch a read starts a new one and reports not received until it ends.
  clock_.advance(std::chrono::seconds(1));
  EXPECT_FALSE(remote_->HasReceivedLatestConfig());
  EXPECT_TRUE(remote_->isFetching);
  EXPECT_TRUE(facade_->HasReceivedLatestConfig());  // the offline copy still answers
  frame();
  EXPECT_TRUE(remote_->HasReceivedLatestConfig());
}

TEST_F(RemoteSource, BeforeTheFirstFetchTheRemoteIsSelectedButReadsComeFromTheOfflineCopy) {
  writeConfig({"n,int,7"});
  build();
  RoutineHandle a = offline_->startRoutine(offline_->Load());
  frameUntil([&] { return a.done(); });
  EXPECT_EQ(facade_->GetConfig(), static_cast<IConfigHandler*>(remote_));  // working while its name is empty
  EXPECT_EQ(facade_->GetRemoteSettings("n", 0), 7);
}

TEST_F(RemoteSource, GetFromRemoteConfigWritesNothingWhileTheSelectedSourceHasNotReceived) {
  writeConfig({"n,int,7", "f,float,2.5"});
  build();
  auto target = std::make_shared<FloatVariable>();
  target->value = -5;
  Entity* e = scene_->createEntity("Reader");
  auto* reader = e->addComponent<GetFromRemoteConfig>();
  reader->id = "f";
  reader->variable = target.get();
  engine_->place(*e);
  RoutineHandle a = offline_->startRoutine(offline_->Load());
  frameUntil([&] { return a.done(); });
  // Offline loaded, remote fetch running: the facade has received, the selected source has not.
  remote_->FetchConfig();
  RoutineHandle r = reader->startRoutine(reader->Load());
  EXPECT_TRUE(r.done());
  EXPECT_EQ(target->value, -5);
  frame();  // the fetch fails; the offline copy is selected and has its settings
  RoutineHandle r2 = reader->startRoutine(reader->Load());
  EXPECT_TRUE(r2.done());
  EXPECT_EQ(target->value, 2.5f);
}

TEST(EnviromentCheck, TheBuildEnvironmentSetsTheFlags) {
  struct Case {
    const char* text;
    bool staging, dev, release;
    bool changed;
  };
  const Case cases[] = {
      {"BUILD_ENVIRONMENT: Staging\n", true, false, false, true},
      {"  BUILD_ENVIRONMENT   :   dev  \n", false, true, false, true},
      {"OTHER: x\nBUILD_ENVIRONMENT:RELEASE", false, false, true, true},
      {"BUILD_ENVIRONMENT: nightly\n", false, false, false, true},
      {"no colon\nBUILD_ENVIRONMENT: dev: extra\n", true, true, true, false},  // no usable entry
      // a repeated key stops the check with a logged error before any flag is set
      {"BUILD_ENVIRONMENT: dev\nBUILD_ENVIRONMENT: release\n", true, true, true, false},
  };
  auto dir = std::filesystem::temp_directory_path() / ("dashline-prebuild-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Engine engine;  // the checker reads its engine's text resources
  textResources(engine).setRoot(dir);
  log::setQuiet(true);
  for (const Case& c : cases) {
    std::ofstream(dir / "PreBuildConfig.txt") << c.text;
    auto staging = std::make_shared<BoolVariable>(), dev = std::make_shared<BoolVariable>(),
         release = std::make_shared<BoolVariable>();
    auto name = std::make_shared<StringVariable>();
    staging->value = dev->value = release->value = true;
    EnviromentChecker checker;
    checker.isStaging = staging.get();
    checker.isDev = dev.get();
    checker.isRelease = release.get();
    checker.buildEnviroment = name.get();
    int errors = log::tally().errors;
    checker.Check();
    EXPECT_EQ(staging->value, c.staging) << c.text;
    EXPECT_EQ(dev->value, c.dev) << c.text;
    EXPECT_EQ(release->value, c.release) << c.text;
    EXPECT_EQ(!name->value.empty(), c.changed) << c.text;
    if (std::string(c.text).find("release\n") != std::string::npos && !c.changed) {
      EXPECT_EQ(log::tally().errors, errors + 1);
    }
  }
  log::setQuiet(false);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dl::test
