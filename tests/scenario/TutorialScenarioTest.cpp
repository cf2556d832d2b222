// A new player's first start, headless: the start-up leads into the tutorial world, where the
// autoplayer plays every lesson through (the rings, undo, the dummy, three enemies against the clock)
// and lands in the main menu; the next start on the same data folder goes straight to the menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "tests/SourceTree.h"

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

class TutorialWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dashline-tutorial-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // One run on the shared data folder; its report.
  json start(const std::string& tag, bool autoplay, double seconds, const std::string& input = "") {
    dl::app::Options o;
    o.inputFile = input;
    o.headless = true;
    o.autoplay = autoplay;
    o.seed = 11;
    o.hasSeed = true;
    o.seconds = seconds;
    o.dataDir = (dir_ / "data").string();
    o.reportFile = (dir_ / (tag + ".json")).string();
    o.contentDir = dl::test::contentDir().string();
    int code = 0;
    {
      dl::app::Game game(o);
      code = game.run("dashline");
    }
    EXPECT_EQ(code, 0) << tag;
    std::ifstream in(o.reportFile);
    return in ? json::parse(in, nullptr, false) : json();
  }
  fs::path dir_;
};

TEST_F(TutorialWorld, TheAutoplayerFinishesItFromAnEmptyDataFolderAndTheNextStartOpensTheMenu) {
  json first = start("first", true, 90);
  ASSERT_TRUE(first.contains("channels")) << first.dump(1);
  EXPECT_EQ(first["openScenes"], json::array({"MainMenu"}));
  const json& ch = first["channels"];
  // Every lesson was played, and the last one won (not ended by the clock).
  EXPECT_EQ(ch["TutoMoveBegin"], 1);     // hold and drag to the first ring
  EXPECT_EQ(ch["TutoMoveSecond"], 1);    // the second ring reached after the first
  EXPECT_EQ(ch["TutoMoveDone"], 1);
  EXPECT_GE(ch["OnTutorialUndo"], 1);    // the undo lesson
  EXPECT_EQ(ch["TutoStartClock"], 1);    // enemies against the clock
  EXPECT_EQ(ch["TutoStopClock"], 1);     // all struck in time
  EXPECT_EQ(ch["OnTimerDone"], 0);
  EXPECT_GE(ch["OnFirstEncounter"], 2);  // the clock lesson's two pick-ups, each explained
  EXPECT_EQ(first["autoplay"]["kills"], 4);  // the dummy and the wave of three
  EXPECT_GE(ch["OnDialogTextNext"], 8);  // the story and the bubbles were tapped through
  const json& v = first["values"];
  EXPECT_EQ(v["HasPlayedOnce"], 1);
  EXPECT_EQ(v["HasSeenMenuTutorial"], 1);  // the menu's welcome after it, tapped through once
  // What the tutorial took from the round is given back for the next one.
  EXPECT_EQ(v["IsUserActive"], true);
  EXPECT_EQ(v["IsMovementTutorial"], false);
  EXPECT_EQ(v["IsPlayingTutorial"], false);
  EXPECT_EQ(first["log"]["errors"], 0) << first["log"].dump(2);

  json second = start("second", false, 4);
  EXPECT_EQ(second["openScenes"], json::array({"MainMenu"}));
  EXPECT_EQ(second["values"]["SceneToLoad"], "MainMenu");
  EXPECT_EQ(second["channels"]["TutoMoveBegin"], 0);
  EXPECT_EQ(second["log"]["errors"], 0) << second["log"].dump(2);
}

// A new player's own fingers (tests/scenario/TutorialNewPlayer.input.json, mouse presses, holds,
// drags and taps timed as a player reads): a quick tap first is refused, then every lesson passes.
// The script is timed to today's lessons; a changed lesson needs it re-timed (`--input` with
// `--screenshot` at the failing second shows where it parted).
TEST_F(TutorialWorld, AScriptedNewPlayerWithTheMouseFinishesIt) {
  json r = start("mouse", false, 70, (dl::test::sourceDir() / "tests/scenario/TutorialNewPlayer.input.json").string());
  ASSERT_TRUE(r.contains("channels")) << r.dump(1);
  EXPECT_EQ(r["openScenes"], json::array({"MainMenu"}));
  const json& ch = r["channels"];
  EXPECT_EQ(ch["OnPressTooShort"], 1);  // the quick tap before the first hold: "Hold, then drag"
  EXPECT_EQ(ch["TutoMoveDone"], 1);
  EXPECT_GE(ch["OnTutorialUndo"], 1);
  EXPECT_EQ(ch["OnEnemyKilled"], 4);
  EXPECT_EQ(ch["TutoStopClock"], 1);
  EXPECT_EQ(r["values"]["HasPlayedOnce"], 1);
  EXPECT_EQ(r["values"]["HasSeenMenuTutorial"], 1);
}

}  // namespace
