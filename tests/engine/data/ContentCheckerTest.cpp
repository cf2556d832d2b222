// The content checker on small fixture folders: a clean one and one with a mistake of each kind.
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "TestTypes.h"
#include "engine/data/ContentChecker.h"

using namespace dltest;
namespace fs = std::filesystem;

namespace {

// Builds a small content folder on disk, runs dl::checkContent over it and looks for the expected
// texts in the errors it reports. SetUp writes a folder without mistakes, and a test then adds,
// overwrites or removes files before making the call, so that what is reported comes from that
// test's own change. The call fills the shared errors list, which has and all then read. A test
// that checks more than once has to clear that list itself, since SetUp leaves it alone.
class ContentCheckerTest : public ::testing::Test {
 protected:
  fs::path root;
  std::vector<std::string> errors;
  // Some tests also call this by hand to get a fresh folder. It deletes the old tree first, so
  // files left by an aborted run or by the previous case cannot add errors.
  void SetUp() override {
    dl::log::setQuiet(true);
    // The running test's name is part of the path, so different tests of this fixture never work
    // in the same folder, even when they run as parallel processes.
    root = fs::temp_directory_path() /
           ("dl-content-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    // The folders must exist before the first write, because an ofstream does not create parent
    // directories.
    for (const char* d : {"assets", "templates/sub", "scenes"}) fs::create_directories(root / d);
    write("project.json", R"({"startScene": "Main", "buildScenes": ["Main"], "layers": ["Default", "Enemy"]})");
    // Speed refers to Stamina, which stands after it in the list. The clean test expects no error,
    // so a reference may point forward.
    write("assets/values.json", R"([{"type": "TestValue", "name": "Speed", "value": 1, "next": "@Stamina"},
                                    {"type": "TestValue", "name": "Stamina"}])");
    // The layer has to be one of those listed in project.json, and the target path starts with the
    // template's own root name.
    write("templates/Enemy.json", R"({"name": "Enemy", "layer": "Enemy",
      "components": [{"type": "Gadget", "asset": "@Speed", "target": "Enemy/Eye"}], "children": [{"name": "Eye"}]})");
    // Uses the template in both ways: by name in a field, and as a copied entity with an override.
    write("scenes/Main.json", R"({"entities": [{"name": "Spawner", "components": [{"type": "Gadget", "prefab": "Enemy"}]},
                                               {"template": "Enemy", "overrides": {"Gadget": {"count": 3}}}]})");
  }
  void TearDown() override {
    dl::log::setQuiet(false);
    fs::remove_all(root);
  }
  // Replaces an existing file. The temporary stream closes at the end of the statement, so the
  // text is on disk before the checker reads it. A file that cannot be opened goes unnoticed here.
  void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // Matches any part of a message, so an expected text may leave out the end of it.
  bool has(const std::string& text) const {
    for (auto& e : errors)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }
  std::string all() const {
    std::string s;
    for (auto& e : errors) s += e + "\n";
    return s;
  }
};

TEST_F(ContentCheckerTest, CleanContentHasNoErrorsAndRunsNoHooks) {
  // The counter is shared by all Gadgets in the process, so the test compares it with its earlier
  // value and not with zero.
  int created = Gadget::creations;
  EXPECT_EQ(dl::checkContent(root, &errors), 0) << all();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Gadget::creations, created) << "copies are built detached, never placed";
}

TEST_F(ContentCheckerTest, ReportsEveryBrokenFileAndLeavesTheGamesInstancesAlone) {
  // The game's own state: an asset and a template the checked content must not see.
  dl::Engine game;
  // assets/more.json below refers to @Sentinel. It must be reported as unknown although the game's
  // database holds it.
  game.system<dl::AssetDatabase>().loadDocument("game.json", R"({"type": "TestValue", "name": "Sentinel"})");
  game.system<dl::SceneLoader>().setContentRoot("/nonexistent-dashline-content");
  game.system<dl::SceneLoader>().addTemplateText("GameOnly", R"({"name": "GameOnly"})");

  // Main has a scene file and Credits has none, which gives the error at index 1.
  write("project.json", R"({"startScene": "Main", "buildScenes": ["Main", "Credits"], "layers": ["Default", "Enemy"]})");
  // Three mistakes: a name that values.json uses too, a misspelt field, and a reference to an
  // asset that only the game has.
  write("assets/more.json", R"([{"type": "TestValue", "name": "Speed"}, {"type": "TestValue", "name": "X", "valeu": 2},
                                {"type": "TestValue", "name": "Y", "next": "@Sentinel"}])");
  write("assets/garbled.json", "[{");
  write("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
  // This clashes with templates/Enemy.json through the file name. The "name" inside is Enemy2 and
  // does not prevent the error.
  write("templates/sub/Enemy.json", R"({"name": "Enemy2"})");
  // The first entity copies a template that is itself broken and adds no error here. The other two
  // add one each.
  write("scenes/Bad.json", R"({"entities": [{"template": "Broken"}, {"template": "GameOnly"},
                                            {"name": "E", "components": [{"type": "Gadget", "target": "Nobody"}]}]})");
  write("scenes/Garbled.json", "{");

  int n = dl::checkContent(root, &errors);
  EXPECT_EQ(n, static_cast<int>(errors.size()));
  EXPECT_TRUE(has("project.json: /buildScenes/1: no scene 'Credits'")) << all();
  // files load in name order: more.json's Speed comes first, values.json's is the second
  EXPECT_TRUE(has("assets/values.json: /0/name: a second asset named 'Speed'")) << all();
  EXPECT_TRUE(has("assets/more.json: /1/valeu: type TestValue has no field 'valeu'")) << all();
  EXPECT_TRUE(has("assets/more.json: /2/next: unknown asset '@Sentinel'")) << all();
  EXPECT_TRUE(has("assets/garbled.json: /: not valid JSON")) << all();
  EXPECT_TRUE(has("templates/Broken.json: /components/0/type: unknown type 'Nope'")) << all();
  EXPECT_TRUE(has("a second template named 'Enemy'")) << all();
  EXPECT_TRUE(has("scenes/Bad.json: /entities/1/template: unknown template 'GameOnly'")) << all();
  EXPECT_TRUE(has("scenes/Bad.json: /entities/2/components/0/target: no entity at 'Nobody'")) << all();
  EXPECT_TRUE(has("scenes/Garbled.json: /: not valid JSON")) << all();
  // One for project.json, three from more.json and its clash with values.json, one for
  // garbled.json, two for templates, two for Bad.json and one for Garbled.json make 10.
  EXPECT_EQ(n, 10) << all();  // the broken template is reported once, not again for the scene that copies it

  // the game's instances are as they were
  EXPECT_NE(game.system<dl::AssetDatabase>().find("Sentinel"), nullptr);
  EXPECT_EQ(game.system<dl::AssetDatabase>().find("Stamina"), nullptr);
  EXPECT_TRUE(game.system<dl::SceneLoader>().hasTemplate("GameOnly"));
  EXPECT_EQ(game.system<dl::SceneLoader>().contentRoot(), fs::path("/nonexistent-dashline-content"));
  game.system<dl::AssetDatabase>().clear();
}

TEST_F(ContentCheckerTest, NamesTheRealTemplateFileAndReadsEveryLocalizationTable) {
  // 1e308 fits a double but not a float, whose largest value is about 3.4e38.
  write("templates/sub/Deep.json", R"({"name": "Deep", "components": [{"type": "Gadget", "mood": 99, "ratio": 1e308}]})");
  // A directory whose name ends like a table has to be reported, not skipped.
  fs::create_directories(root / "localization/folder.csv");
  write("localization/good.csv", "key,en\nPLAY,Play\n");
  write("localization/open.csv", "key,en\nPLAY,\"never closed\n");
  write("localization/empty.csv", "");
  // Two errors come from Deep.json and one each from the folder, the open quote and the empty
  // table. good.csv adds none.
  EXPECT_EQ(dl::checkContent(root, &errors), 5) << all();
  EXPECT_TRUE(has("templates/sub/Deep.json: /components/0/mood: no value number 99 in this enumeration")) << all();
  EXPECT_TRUE(has("templates/sub/Deep.json: /components/0/ratio: out of the float range")) << all();
  EXPECT_TRUE(has("localization/folder.csv: /: not a file")) << all();
  EXPECT_TRUE(has("localization/open.csv: /: unterminated quoted field starting on line 2")) << all();
  EXPECT_TRUE(has("localization/empty.csv: /: the table is empty")) << all();
}

TEST_F(ContentCheckerTest, MissingFolder) {
  // Exactly one error: a missing root is not followed by further complaints about the files it
  // would hold.
  EXPECT_EQ(dl::checkContent(root / "nope", &errors), 1);
  EXPECT_TRUE(has("does not exist"));
}

// A folder with nothing to run is a failed check, not "0 errors".
TEST_F(ContentCheckerTest, EmptyFolderOrMissingProjectOrScenesIsAnError) {
  struct Case {
    const char* name;
    std::vector<const char*> remove;
    const char* expected;
  } cases[] = {
      {"empty folder", {"project.json", "assets", "templates", "scenes"}, "project.json: /: missing or unreadable"},
      {"no project.json", {"project.json"}, "project.json: /: missing or unreadable"},
      {"no scenes folder", {"scenes"}, "scenes/: /: the scenes folder is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs SetUp once per test, so each case rebuilds the folder that the previous
    // case took apart.
    SetUp();
    for (const char* r : c.remove) fs::remove_all(root / r);
    errors.clear();
    // A lower bound, because removing one part can also break what refers to it.
    EXPECT_GE(dl::checkContent(root, &errors), 1);
    EXPECT_TRUE(has(c.expected)) << all();
  }
  SetUp();
  fs::remove_all(root / "scenes");
  fs::create_directories(root / "scenes");
  // Names no scenes, since a reference to the deleted Main would be a second error. The Enemy
  // layer stays because templates/Enemy.json uses it.
  write("project.json", R"({"layers": ["Default", "Enemy"]})");
  errors.clear();
  EXPECT_EQ(dl::checkContent(root, &errors), 1);
  EXPECT_TRUE(has("scenes/: /: no scene files")) << all();
}

// project.json of the wrong shape: each mistake is named by its path, by the same rules the boot uses.
TEST_F(ContentCheckerTest, ProjectFileOfTheWrongShape) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"(["Main"])", "project.json: /: expected an object, not a list of 1"},
      {R"({"layers": 3})", "project.json: /layers: expected a list of at most 32 layer names, not a number"},
      {R"({"layers": ["Default", 7]})", "project.json: /layers/1: expected a text, not a number"},
      {R"({"startScene": 4})", "project.json: /startScene: expected a non-empty text, not a number"},
      {R"({"buildScenes": "Main"})", "project.json: /buildScenes: expected a list of scene names, not a text"},
      {R"({"buildScenes": ["Main", 2]})", "project.json: /buildScenes/1: expected a text, not a number"},
      {R"({"startScene": "Main", "layrs": []})", "project.json: /layrs: unknown key"},
      {R"({"saveFolder": "../elsewhere"})", "project.json: /saveFolder: expected a folder name, not a path"},
      {R"({"startScene": "Main",)", "project.json: /: not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    write("project.json", c.text);
    errors.clear();
    // Several of these texts leave out the Enemy layer that the template names, so further errors
    // may join the expected one.
    EXPECT_GE(dl::checkContent(root, &errors), 1);
    EXPECT_TRUE(has(c.expected)) << all();
  }
}

}  // namespace
