// The player's name on the real main menu, saved in a real preferences file: typed into the profile's
// name entry, checked (length, characters), shown on the profile and its button, and read back by a
// second game started on the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera2D.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Menus/Profile/PlayerName.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {

constexpr float kFrame = 0.02f;

// One start of the game on a data folder: the engine booted from the content on the SQLite store there.
struct Game {
  PreferencesStore store;
  PreferencesStorePrefs saved{store};
  Engine engine;
  InputModule& input = engine.addModule<InputModule>();

  explicit Game(const std::filesystem::path& dataDir) {
    EXPECT_TRUE(store.open(dataDir / PreferencesStore::kFileName));
    const auto content = contentDir();
    std::ifstream in(content / "project.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const auto project = nlohmann::json::parse(ss.str());
    const auto layers = project.value("layers", std::vector<std::string>{});
    setPrefs(engine, &saved);
    localization(engine).loadFolder(content / "localization");
    auto& loader = engine.system<SceneLoader>();
    loader.setContentRoot(content);
    loader.setLayerNames(layers);
    engine.system<AssetDatabase>().loadFolder(content / "assets", content);
    engine.setSceneSource(&loader);
    engine.setBuildList(project.value("buildScenes", std::vector<std::string>{}));
    input.setWindowSize(540, 960);
    engine.addModule<PhysicsModule>().setLayerNames(layers);
    engine.addModule<TweenModule>();
    engine.makeCurrent();
    Camera2D::setScreenSize(540, 960);
    UiScreen::setSize(540, 960);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  void openMenu() {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
    frames(2);
  }
  Entity* at(const std::string& path) { return engine.findByPath(path); }
  std::string labelAt(const std::string& path) {
    Entity* e = at(path);
    Label* l = e ? e->getComponent<Label>() : nullptr;
    return l ? l->text : "<none>";
  }
  void click(const std::string& path) {
    input.scripted().click(path);
    frames(1);
  }
  // Opens the entry from the profile, replaces what it holds by `typed` and presses SAVE.
  void enterName(const std::string& typed) {
    click("Canvas/Profile/Rename");
    Entity* entry = at("Canvas/Profile/NameEntry");
    ASSERT_TRUE(entry && entry->activeInHierarchy());
    TextInput* field = at("Canvas/Profile/NameEntry/Box/Field")->getComponent<TextInput>();
    ASSERT_TRUE(field->isFocused());
    while (!field->text.empty()) field->backspace();
    if (!typed.empty()) {
      EXPECT_TRUE(engine.system<UiSystem>().typeText(typed));
    }
    click("Canvas/Profile/NameEntry/Box/Save");
  }
  std::string storedName() { return engine.system<AssetDatabase>().get<PlayerPrefStringVariable>("PlayerName")->LatestValue(); }
};

class PlayerName : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("dashline-name-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(PlayerName, EntryChecksTheNameAndASecondStartReadsItBack) {
  {
    Game game(dir);
    game.openMenu();
    EXPECT_EQ(game.labelAt("Canvas/ProfileButton/PlayerName"), NameChanger::kDefaultName);
    game.click("Canvas/ProfileButton");
    game.click("Canvas/Profile/Rename");  // the stand-in name is not offered for editing
    EXPECT_EQ(game.at("Canvas/Profile/NameEntry/Box/Field")->getComponent<TextInput>()->text, "");
    game.click("Canvas/Profile/NameEntry/Box/Cancel");
    // The ranking line is its localized text with the ranking in it.
    EXPECT_NE(game.labelAt("Canvas/Profile/Ranking").find("30"), std::string::npos);
    EXPECT_EQ(game.labelAt("Canvas/Profile/Ranking").find("{0}"), std::string::npos);

    struct Case {
      std::string typed;
      bool kept;
      std::string shown;  // the name afterwards
    } cases[] = {
        {"Ada", true, "Ada"},
        {"NineteenCharacters", true, "NineteenCharacters"},     // 18
        {"NineteenCharacters!", true, "NineteenCharacters!"},   // 19: kept
        {"TwentyCharactersLong", false, "NineteenCharacters!"}, // 20: refused, the entry stays open
        {"<b>Bold</b>", false, "NineteenCharacters!"},          // markup signs
        {"  Zoë Dash  ", true, "Zoë Dash"},                     // trimmed; letters beyond ASCII
        {"", true, NameChanger::kDefaultName},                  // nothing typed
        {"   ", true, NameChanger::kDefaultName},
        {"Ada", true, "Ada"},
    };
    for (const Case& c : cases) {
      game.enterName(c.typed);
      Entity* entry = game.at("Canvas/Profile/NameEntry");
      EXPECT_EQ(entry->activeSelf(), !c.kept) << c.typed;
      EXPECT_EQ(game.at("Canvas/Profile/NameEntry/Box/Error")->activeSelf(), !c.kept) << c.typed;
      EXPECT_EQ(game.storedName(), c.shown) << c.typed;
      EXPECT_EQ(game.labelAt("Canvas/Profile/Name"), c.shown) << c.typed;
      EXPECT_EQ(game.labelAt("Canvas/ProfileButton/PlayerName"), c.shown) << c.typed;
      if (!c.kept) game.click("Canvas/Profile/NameEntry/Box/Cancel");
      EXPECT_FALSE(entry->activeSelf()) << c.typed;
    }
    // Enter in the field saves like SAVE; CANCEL keeps the old name.
    game.click("Canvas/Profile/Rename");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(game.engine.system<UiSystem>().typeKey("backspace"));  // "Ada"
    EXPECT_TRUE(game.engine.system<UiSystem>().typeText("Kai"));
    EXPECT_TRUE(game.engine.system<UiSystem>().typeKey("enter"));
    game.frames(1);
    EXPECT_EQ(game.storedName(), "Kai");
    EXPECT_FALSE(game.at("Canvas/Profile/NameEntry")->activeSelf());
    game.click("Canvas/Profile/Rename");
    EXPECT_TRUE(game.engine.system<UiSystem>().typeText("Zed"));
    game.click("Canvas/Profile/NameEntry/Box/Cancel");
    EXPECT_EQ(game.storedName(), "Kai");
    game.enterName("Ada");
    // The entry offers the current name again.
    game.click("Canvas/Profile/Rename");
    EXPECT_EQ(game.at("Canvas/Profile/NameEntry/Box/Field")->getComponent<TextInput>()->text, "Ada");
  }
  Game again(dir);
  EXPECT_EQ(again.storedName(), "Ada");
  again.openMenu();
  EXPECT_EQ(again.labelAt("Canvas/ProfileButton/PlayerName"), "Ada");
  again.click("Canvas/ProfileButton");
  EXPECT_EQ(again.labelAt("Canvas/Profile/Name"), "Ada");
}

// What no keyboard types but a save or another caller could hand over.
TEST(NameCheck, RefusesBrokenTextAndControlCharacters) {
  struct Case {
    std::string entry;
    NameChanger::Verdict want;
  } cases[] = {
      {"\xff", NameChanger::Verdict::BadCharacter},
      {"Ad\xc3", NameChanger::Verdict::BadCharacter},        // cut short
      {"\xc0\xaf", NameChanger::Verdict::BadCharacter},      // overlong
      {"Ada\nBo", NameChanger::Verdict::BadCharacter},
      {"Ada\x7f", NameChanger::Verdict::BadCharacter},
      {"ÄÖÜäöüßÄÖÜäöüßÄÖÜäö", NameChanger::Verdict::Ok},      // 19 two-byte letters
      {"ÄÖÜäöüßÄÖÜäöüßÄÖÜäöü", NameChanger::Verdict::TooLong},  // 20
      {"Ada {0}", NameChanger::Verdict::Ok},
  };
  for (const Case& c : cases) {
    std::string saved = "unchanged";
    EXPECT_EQ(NameChanger::Check(c.entry, saved), c.want) << c.entry;
    if (c.want != NameChanger::Verdict::Ok) {
      EXPECT_EQ(saved, "unchanged");
    }
  }
}

}  // namespace
}  // namespace dl::test
