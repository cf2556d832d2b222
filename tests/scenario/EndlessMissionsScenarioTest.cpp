// The endless world's missions: the seed of a date, the generator's sequence (the same on every device),
// the daily draw pinned for a table of dates, what a document may hold, progress kept across draws by
// the entries' ids, and the real start-up building the world's missions that the level select shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Services.h"
#include "engine/services/ServicesModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Missions/EndlessMissions.h"
#include "game/Objects/Missions/MissionSO.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {

// Checks the endless missions in three layers, each resting on the one before. Free functions come
// first: a date gives a seed, the seed starts a generator, and the generator picks which entry
// indexes survive. The fixture then hands parsed documents straight to a reader component and
// looks at the mission assets it puts into the world, with the preferences store carrying progress
// between draws. The last test runs the whole engine on a manual clock and reads the outcome from
// the world asset and the menu's labels. Dates pass through the clock conversions both ways before
// use, so the tests work on converted values and not on hand-filled structs.
DateTime date(int y, int m, int d) { return toDateTime(fromDateTime(DateTime{y, m, d})); }

// Expected seeds are written as days to Monday + year + month, so a failure shows which term
// moved. Tuesday 3 March 2026 gives 6 + 2026 + 3 = 2035. The last two cases are close in time but
// lie on either side of a new year, where month and year change together.
TEST(EndlessMissions, TheSeedCountsTheDaysToMondayAndAddsTheYearAndMonth) {
  struct Case { int y, m, d; int seed; };
  for (const Case& c : {Case{2026, 3, 2, 7 + 2026 + 3},    // a Monday: 7, not 0
                        Case{2026, 3, 3, 6 + 2026 + 3},    // Tuesday
                        Case{2026, 3, 4, 5 + 2026 + 3},    // Wednesday
                        Case{2026, 3, 7, 2 + 2026 + 3},    // Saturday
                        Case{2026, 3, 8, 1 + 2026 + 3},    // Sunday
                        Case{2026, 12, 30, 5 + 2026 + 12}, Case{2027, 1, 3, 1 + 2027 + 1}}) {
    EXPECT_EQ(EndlessMissionSeed(date(c.y, c.m, c.d)), c.seed) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(EndlessMissions, TheGeneratorIsSplitMix64AndDrawsWithoutBias) {
  // The published SplitMix64 sequence of seed 0: any device reproduces it.
  EndlessMissionRandom r(0);
  EXPECT_EQ(r.next(), 0xe220a8397b1dcdafull);
  EXPECT_EQ(r.next(), 0x6e789e6aa1b965f4ull);
  EXPECT_EQ(r.next(), 0x06c45d188009454full);
  // Two generators with one seed are advanced in step, so each draw must agree. 2035 is the seed
  // of 3 March 2026.
  EndlessMissionRandom a(2035), b(2035);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 6000; ++i) {
    int x = a.index(6);
    ASSERT_EQ(x, b.index(6));
    // The range checks are fatal because the value indexes counts just below; going on with a bad
    // one would touch memory outside the vector.
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 6);
    ++counts[static_cast<size_t>(x)];
  }
  // 6000 draws over 6 values average 1000 each, with a standard deviation near 29, so 150 leaves
  // about five deviations. The seed is fixed, so the result is the same on each run.
  for (int c : counts) EXPECT_NEAR(c, 1000, 150);
}

// The offline document's eight entries.
std::vector<std::string> kIds = {"endless.kills30", "endless.kills60", "endless.points400", "endless.points900",
                                 "endless.combo3",  "endless.combo5",  "endless.pickups3",  "endless.nodamage"};

// Seeds a fresh generator from the date and turns the surviving indexes into ids. Because nothing
// carries over between calls, the same arguments must give the same list. count may not exceed the
// eight entries of kIds, since the indexes are used unchecked.
std::vector<std::string> drawFor(const DateTime& d, int count, int keep) {
  EndlessMissionRandom r(static_cast<uint64_t>(EndlessMissionSeed(d)));
  std::vector<std::string> out;
  for (int i : DrawEndlessMissions(count, keep, r)) out.push_back(kIds[static_cast<size_t>(i)]);
  return out;
}

// The rows compare order as well as content: survivors stay in document order, as in kills30,
// combo5, nodamage at indexes 0, 5 and 7. A change to the seed, the generator or the way entries
// are removed will show up here as different missions for the same day.
TEST(EndlessMissions, TheDrawOfADateIsPinned) {
  struct Case { int y, m, d; std::vector<std::string> ids; };
  const std::vector<Case> table = {
      {2026, 3, 2, {"endless.kills30", "endless.combo5", "endless.nodamage"}},
      {2026, 3, 3, {"endless.points400", "endless.combo5", "endless.nodamage"}},
      {2026, 12, 30, {"endless.combo3", "endless.pickups3", "endless.nodamage"}},
      {2027, 1, 3, {"endless.kills30", "endless.combo3", "endless.nodamage"}},
      {2027, 6, 17, {"endless.kills30", "endless.points900", "endless.combo3"}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    EXPECT_EQ(drawFor(date(c.y, c.m, c.d), 8, 3), c.ids);
    EXPECT_EQ(drawFor(date(c.y, c.m, c.d), 8, 3), c.ids) << "the same date draws the same again";
  }
  // Neighbouring days have neighbouring seeds, here 2036 and 2035, and must still give different
  // lists.
  EXPECT_NE(drawFor(date(2026, 3, 2), 8, 3), drawFor(date(2026, 3, 3), 8, 3)) << "another day, another draw";
  // Six entries keep four (two removals); three entries all stay, in document order.
  EXPECT_EQ(drawFor(date(2026, 3, 3), 6, 4).size(), 4u);
  // Keeping more than there are is allowed: with 3 entries and 4 to keep, nothing is removed.
  EXPECT_EQ(drawFor(date(2026, 3, 3), 3, 4), (std::vector<std::string>{kIds[0], kIds[1], kIds[2]}));
}

// A reader with its world and channels, without a configuration source: documents are handed to it.
class EndlessReader : public ::testing::Test {
 protected:
  // The reader gets plain pointers to fixture members, so those must stay in place while it is
  // used. Four missions are kept, which means documents of up to four entries come through without
  // a removal and tests can address missions by their place in the document.
  void SetUp() override {
    setPrefs(engine, &prefs);
    world.ID = 9;
    Entity* e = engine.createScene("Endless").createEntity("Reader");
    reader = e->addComponent<EndlessModeRemoteConfig>();
    reader->creatureToUpdate = &world;
    reader->currentScore = &score;
    reader->currentCombo = &combo;
    reader->onEnemyKilled = &kills;
    reader->onPickupCollected = &pickups;
    reader->onCollisionWithEnemy = &lostLife;
    reader->numberOfMissions = 4;
  }
  // Takes the store back out of the engine while both still exist.
  void TearDown() override { setPrefs(engine, nullptr); }
  // Both steps can throw: the JSON parser on bad syntax, and the conversion to MissionList on a
  // wrong shape. Tests of malformed documents therefore need no reader.
  static MissionList parse(const char* text) { return nlohmann::json::parse(text).get<MissionList>(); }
  // Throws when the index is past the list, and gives null when the asset there is not a mission.
  MissionSO* mission(size_t i) { return dynamic_cast<MissionSO*>(world.levelMissions.at(i)); }

  // Declared before the engine, so it is destroyed after it.
  MemoryPrefs prefs;
  Engine engine;
  CreatureInformation world;
  FloatVariable score, combo;
  EventObjectScriptable kills, pickups;
  EventScriptable lostLife;
  EndlessModeRemoteConfig* reader = nullptr;
};

TEST_F(EndlessReader, EachTypeKeyInAnyCaseBuildsItsKind) {
  // Four entries with four to keep: none is drawn away, so index 0 to 3 below match the document.
  ASSERT_TRUE(reader->ApplyList(parse(R"({"missions": [
      {"missionType": "KillEnemies", "missionValue": 5, "missionReward": 10, "missionUniqueID": "k"},
      {"missionType": "COLLECTPICKUP", "missionValue": 2, "missionReward": 20, "missionUniqueID": "p"},
      {"missionType": "achievePoints", "missionValue": 300, "missionReward": 30, "missionUniqueID": "s"},
      {"missionType": "getcombo", "missionValue": 4, "missionReward": 40, "missionUniqueID": "c"}]})"),
                                date(2026, 3, 3)));
  ASSERT_EQ(world.levelMissions.size(), 4u);
  EXPECT_NE(dynamic_cast<MissionGetKillsSO*>(mission(0)), nullptr);
  EXPECT_NE(dynamic_cast<MissionCollectPickupSO*>(mission(1)), nullptr);
  EXPECT_NE(dynamic_cast<MissionGetPointsSO*>(mission(2)), nullptr);
  EXPECT_NE(dynamic_cast<MissionGetComboSO*>(mission(3)), nullptr);
  EXPECT_EQ(mission(1)->rewardAmount, 20);
  EXPECT_EQ(mission(2)->localizedTag, "MISSION_INFO_ACHIEVE_SCORE");

  // The second document replaces the first one's missions instead of adding to them, so the size
  // falls from 4 to 1. This kind is accepted without a missionValue.
  ASSERT_TRUE(reader->ApplyList(parse(R"({"missions": [
      {"missionType": "LoseLife", "missionReward": 99, "missionUniqueID": "n"}]})"), date(2026, 3, 3)));
  ASSERT_EQ(world.levelMissions.size(), 1u);
  auto* noDamage = dynamic_cast<MissionNoDamageSO*>(mission(0));
  ASSERT_NE(noDamage, nullptr);
  // The mission must listen to the very channel the reader was given, so the pointers are
  // compared.
  EXPECT_EQ(noDamage->onCollisionWithEnemy, &lostLife);
}

// Two kinds of failure are kept apart. A document that parses but yields no mission, because the
// list is absent, null or holds just an unknown type, makes ApplyList return false; a malformed
// one throws during parsing and never reaches the reader.
TEST_F(EndlessReader, ADocumentThatBuildsNothingLeavesTheWorldItsMissions) {
  ASSERT_TRUE(reader->ApplyList(parse(R"({"missions": [
      {"missionType": "killenemies", "missionValue": 5, "missionReward": 10, "missionUniqueID": "k"}]})"),
                                date(2026, 3, 3)));
  // A copy of the pointers, so the later comparison also notices missions rebuilt with equal
  // contents.
  const std::vector<Asset*> before = world.levelMissions;
  for (const char* doc : {R"({})", R"({"missions": null})",
                          R"({"missions": [{"missionType": "fly", "missionValue": 1, "missionReward": 1, "missionUniqueID": "f"}]})"}) {
    EXPECT_FALSE(reader->ApplyList(parse(doc), date(2026, 3, 3))) << doc;
    EXPECT_EQ(world.levelMissions, before) << doc;
  }
  for (const char* bad : {R"({"missions": 3})", R"({"missions": [{"missionType": 3}]})",
                          R"({"missions": [{"missionType": "getcombo", "missionUniqueID": ""}]})", R"([1])"})
    EXPECT_ANY_THROW(parse(bad)) << bad;
}

TEST_F(EndlessReader, ProgressStaysWithTheEntrysIdAcrossDraws) {
  // The two entries differ just in the letter case of their type and share one id, hence one set
  // of stored keys.
  const char* doc = R"({"missions": [
      {"missionType": "killenemies", "missionValue": 3, "missionReward": 10, "missionUniqueID": "shared"},
      {"missionType": "KillEnemies", "missionValue": 3, "missionReward": 10, "missionUniqueID": "shared"}]})";
  ASSERT_TRUE(reader->ApplyList(parse(doc), date(2026, 3, 3)));
  auto* first = dynamic_cast<MissionGetKillsSO*>(mission(0));
  auto* twin = dynamic_cast<MissionGetKillsSO*>(mission(1));
  ASSERT_TRUE(first && twin);
  // Only the first mission is initialised; the twin can know of the kills through the store alone.
  first->Init();
  for (int i = 0; i < 2; ++i) kills.Call(std::any(TwoObject{Handle<Entity>(reader->entityPtr()), {}}));
  first->OnLevelSuccess();
  // The key is the entry's id followed by the counter's name. Two kills of the three needed are
  // stored, so the mission is still open.
  EXPECT_EQ(prefs.getInt("sharedKills", -1), 2);
  EXPECT_EQ(twin->GetProgressString(), "2 / 3") << "two entries with one id share their count";

  // Another day's draw makes new missions; the stored kills carry over, and completion with them.
  ASSERT_TRUE(reader->ApplyList(parse(doc), date(2026, 3, 9)));
  auto* again = dynamic_cast<MissionGetKillsSO*>(mission(0));
  ASSERT_NE(again, first);
  again->Init();
  // One more kill on top of the stored two makes 3 of 3.
  kills.Call(std::any(TwoObject{Handle<Entity>(reader->entityPtr()), {}}));
  again->OnLevelSuccess();
  EXPECT_TRUE(again->IsCompleted());
  // This twin was never initialised either, so its completion comes from the shared id.
  EXPECT_TRUE(dynamic_cast<MissionSO*>(mission(1))->IsCompleted());
  EXPECT_EQ(prefs.getInt("sharedCompleted", 0), 1);
}

// The real start-up on a set date (no configuration server: the offline copy answers).
TEST(EndlessStartup, TheStartUpDrawsTheDatesMissionsAndTheLevelSelectShowsThem) {
  namespace fs = std::filesystem;
  const fs::path content = contentDir();
  std::ifstream in(content / "project.json");
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json project = nlohmann::json::parse(ss.str());
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path data = fs::temp_directory_path() / ("dashline-endless-" + std::to_string(::getpid()));
  fs::create_directories(data);
  // Declared outside the inner block, like the preferences, so both outlive the engine that uses
  // them.
  ManualClock clock(fromDateTime(DateTime{2026, 12, 30, 10, 0, 0}));
  MemoryPrefs prefs;
  prefs.setInt("selectedCreatureID", 9);  // the menu opens on the endless world
  prefs.setInt("hasPlayedOnce", 1);         // a returning player: the start-up leads to the menu
  prefs.setInt("hasSeenMenuTutorial", 1);
  {
    // The engine lives in its own block so that it is gone before the data folder is deleted.
    Engine e;
    setPrefs(e, &prefs);
    e.system<SceneLoader>().setContentRoot(content);
    e.system<SceneLoader>().setLayerNames(project.value("layers", std::vector<std::string>{}));
    e.system<AssetDatabase>().loadFolder(content / "assets", content);
    localization(e).loadFolder(content / "localization");
    textResources(e).setRoot(content / "text");
    // The manual clock must be in place before the start-up scene loads, or the draw would use the
    // real date.
    e.system<WallClock>().use(&clock);
    ServiceSettings s = ServiceSettings::load(textResources(e), data);
    s.remoteConfig.baseUrl = "";
    e.addModule<ServicesModule>(s);
    e.addModule<TweenModule>();
    e.setSceneSource(&e.system<SceneLoader>());
    ASSERT_TRUE(e.loadSceneNow("Startup"));
    // Waits for the menu for at most 600 frames, 10 seconds of game time, and stops as soon as it
    // is there.
    for (int i = 0; i < 600 && !e.sceneByName("MainMenu").valid(); ++i) e.runFrame(1.0f / 60);
    ASSERT_TRUE(e.sceneByName("MainMenu").valid());
    // Half a second more lets the menu settle before its labels are read.
    for (int i = 0; i < 30; ++i) e.runFrame(1.0f / 60);

    auto* world = e.system<AssetDatabase>().get<CreatureInformation>("EndlessWorld");
    ASSERT_NE(world, nullptr);
    std::vector<std::string> names;
    for (Asset* a : world->levelMissions) names.push_back(a->name());
    // Asset names are "Endless." followed by the entry's id. Four are kept here; the pinned table
    // keeps three for the same date and has the same list without kills30, as one more removal
    // would give.
    EXPECT_EQ(names, (std::vector<std::string>{"Endless.endless.kills30", "Endless.endless.combo3", "Endless.endless.pickups3",
                                               "Endless.endless.nodamage"}));

    // On the level select, the endless world's rows show the drawn missions.
    std::vector<std::string> rows;
    for (const char* row : {"Canvas/LevelSelect/Page/Missions/Row0/Text", "Canvas/LevelSelect/Page/Missions/Row1/Text",
                            "Canvas/LevelSelect/Page/Missions/Row2/Text", "Canvas/LevelSelect/Page/Missions/Row3/Text"}) {
      Entity* t = e.findByPath(row);
      ASSERT_NE(t, nullptr) << row;
      rows.push_back(t->getComponent<Label>()->text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Kill 30 enemies", "Reach a combo of 3", "Collect 3 pick-ups",
                                              "Win without losing a heart"}));

    // The next day, a configuration arrival (a fetch, an offline reading) draws that day's missions.
    clock.advance(std::chrono::hours(24));
    auto* config = e.findComponent<GameConfigHandler>(true);
    ASSERT_NE(config, nullptr);
    // Raises the event by hand in place of a real fetch. No frame runs before the names are read
    // again, so the new draw has to happen inside this call.
    config->OnFetchedInfo.invoke();
    names.clear();
    for (Asset* a : world->levelMissions) names.push_back(a->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Endless.endless.points400", "Endless.endless.points900",
                                               "Endless.endless.combo3", "Endless.endless.combo5"}));
    // Detaches the store before the engine is destroyed at the end of the block.
    setPrefs(e, nullptr);
  }
  fs::remove_all(data);
}

}  // namespace
}  // namespace dl::test
