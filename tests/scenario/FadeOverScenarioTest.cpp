// Scene changes through the real fade-over scene, headless: a drawn cover hides the swap (no frame
// shows a blank screen), it catches presses while it is over the screen, and a press on the new
// scene's button while the cover slides away is kept and loads that button's scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/scenario/HeadlessRun.h"

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

json runFrames(const std::string& tag, const std::string& scene, long frames, const std::string& input = "") {
  dl::app::Options o;
  o.scene = scene;
  o.frames = frames;
  o.seed = 3;
  o.hasSeed = true;
  fs::path script = fs::temp_directory_path() / ("dashline-fade-" + tag + "-" + std::to_string(::getpid()) + ".json");
  if (!input.empty()) {
    std::ofstream(script) << input;
    o.inputFile = script.string();
  }
  // A returning player: the start-up leads to the menu, and no first-time pop-up holds a round.
  json r = dl::test::runHeadless("fade-" + tag, o, dl::test::merged(dl::test::kTutorialDone, dl::test::kPickUpsMet));
  fs::remove(script);
  return r;
}

bool has(const json& scenes, const char* name) {
  for (const auto& s : scenes)
    if (s == name) return true;
  return false;
}

// A tap at the Play button's place (540 x 960 window: canvas y -470 is window y 715), for `at` seconds of the run.
std::string tapPlay(double at) {
  return R"({"events": [{"t": )" + std::to_string(at) + R"(, "type": "press", "x": 270, "y": 715},
                         {"t": )" + std::to_string(at + 0.05) + R"(, "type": "release", "x": 270, "y": 715}]})";
}

TEST(FadeOver, APlayTapWhileTheCoverLeavesTheMenuLoadsTheRound) {
  // The first frame on which the start-up's fade into the menu has gone.
  long lo = 1, hi = 900;
  ASSERT_EQ(runFrames("end", "Startup", hi)["openScenes"], json::array({"MainMenu"}));
  while (lo < hi) {
    long mid = (lo + hi) / 2;
    if (runFrames("probe", "Startup", mid)["openScenes"] == json::array({"MainMenu"})) hi = mid;
    else lo = mid + 1;
  }
  const long gone = lo;
  // Two frames earlier the menu is open and the cover, past the button (the start-up's cover is a
  // quick one), still holds its scene open.
  const long tapFrame = gone - 2;
  json before = runFrames("before", "Startup", tapFrame);
  ASSERT_TRUE(has(before["openScenes"], "MainMenu")) << before["openScenes"];
  ASSERT_TRUE(has(before["openScenes"], "FadeOver")) << before["openScenes"];

  json r = runFrames("tap", "Startup", gone + 150, tapPlay(double(tapFrame) / 60.0));
  EXPECT_TRUE(has(r["openScenes"], "Round")) << r["openScenes"];
  EXPECT_EQ(r["values"]["SceneToLoad"], "Round");
  EXPECT_EQ(r["log"]["errors"], 0) << r["log"].dump(2);
}

TEST(FadeOver, TheCoverCatchesPressesWhileItHidesTheScreen) {
  // Play pressed at 0.3 s starts the fade into the round; a second tap at Play's place 0.25 s later
  // lands on the cover, not on the menu below it: the round loads once.
  std::string input = R"({"events": [{"t": 0.3, "type": "click", "path": "Canvas/Play"},
                                      {"t": 0.55, "type": "press", "x": 270, "y": 715},
                                      {"t": 0.6, "type": "release", "x": 270, "y": 715}]})";
  json r = runFrames("cover", "MainMenu", 240, input);
  EXPECT_EQ(r["openScenes"], json::array({"Round"}));
  EXPECT_EQ(r["audio"]["played"]["click"], 1);  // only the first press reached a button
}

TEST(FadeOver, ARetryKeepsTheRoundUnderTheEndScreenUntilTheCoverHidesIt) {
  // The round runs out of time (45 s after its countdown) and shows its end screen; Retry reloads it.
  const double retryAt = 52;
  std::string input = R"({"events": [{"t": )" + std::to_string(retryAt) + R"(, "type": "click", "path": "Canvas/Panel/Buttons/Retry"}]})";
  json early = runFrames("retry-early", "Round", long((retryAt + 0.15) * 60), input);
  ASSERT_TRUE(has(early["openScenes"], "FadeOver")) << early["openScenes"];
  EXPECT_TRUE(has(early["openScenes"], "Round")) << "the round vanished before the cover was over it";
  json later = runFrames("retry-later", "Round", long((retryAt + 3) * 60), input);
  EXPECT_EQ(later["openScenes"], json::array({"Round"}));  // a fresh round, the end screen gone
  EXPECT_EQ(later["audio"]["played"]["music_round"], 2);
  EXPECT_EQ(later["log"]["errors"], 0) << later["log"].dump(2);
}

// The first frame in [lo, hi] at which `reached` holds (it holds from then on).
template <typename F> long firstFrame(long lo, long hi, F reached) {
  while (lo < hi) {
    long mid = (lo + hi) / 2;
    if (reached(mid)) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

TEST(FadeOver, TheStartUpsQuickCoverIsForItsOwnSwitchOnly) {
  // Frames the fade-over scene stays open: the splash's switch into the menu asks for a quick cover,
  // the menu's Play that follows gets the cover's own time and its settling pause again.
  auto open = [](const json& r, const char* scene) { return has(r["openScenes"], "FadeOver") || has(r["openScenes"], scene); };
  const long covered = firstFrame(1, 600, [&](long n) { return open(runFrames("q1", "Startup", n), "MainMenu"); });
  const long menu = firstFrame(covered, 600, [&](long n) { return runFrames("q2", "Startup", n)["openScenes"] == json::array({"MainMenu"}); });
  const long tap = menu + 5;
  const std::string input = tapPlay(double(tap) / 60.0);
  const long roundCovered = firstFrame(tap, 900, [&](long n) { return open(runFrames("q3", "Startup", n, input), "Round"); });
  const long round = firstFrame(roundCovered, 900, [&](long n) { return runFrames("q4", "Startup", n, input)["openScenes"] == json::array({"Round"}); });
  // 0.16 s of cover against 0.7 s plus 0.3 s of pause, at 60 frames a second.
  EXPECT_LT(menu - covered, 20) << covered << ".." << menu;
  EXPECT_GT(round - roundCovered, 55) << roundCovered << ".." << round;
  EXPECT_GT(round - roundCovered, 2 * (menu - covered));
}

}  // namespace
