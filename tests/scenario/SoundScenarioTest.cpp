// Sound as a player meets it, on the real scenes, headless (the silent null device keeps time and the
// report lists every clip started): the menu plays its music, a played round sounds its countdown,
// dashes, strikes and kills, and leaving the menu through the fade hands the music over to the round's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <algorithm>
#include <cstring>
#include <iterator>

#include <nlohmann/json.hpp>

#include "tests/scenario/HeadlessRun.h"

namespace {
using nlohmann::json;

int played(const json& r, const char* clip) {
  const json& p = r["audio"]["played"];
  return p.contains(clip) ? p[clip].get<int>() : 0;
}

TEST(Sound, TheMenuPlaysItsMusicOnTheSilentDevice) {
  dl::app::Options o;
  o.scene = "MainMenu";
  o.seconds = 1;
  o.seed = 2;
  o.hasSeed = true;
  json r = dl::test::runHeadless("sound-menu", o);
  ASSERT_TRUE(r.contains("audio")) << r.dump();
  EXPECT_EQ(r["audio"]["device"], "null");
  EXPECT_EQ(played(r, "music_menu"), 1);
  EXPECT_EQ(r["audio"]["music"], json::array({"music_menu"}));
  EXPECT_EQ(r["log"]["warnings"], 0) << r["log"].dump(2);
}

TEST(Sound, APlayedRoundSoundsItsCountdownDashesStrikesAndKills) {
  dl::app::Options o;
  o.scene = "Round";
  o.seed = 5;
  o.hasSeed = true;
  o.seconds = 25;
  o.autoplay = true;
  json r = dl::test::runHeadless("sound-round", o);
  ASSERT_TRUE(r.contains("audio")) << r.dump();
  EXPECT_EQ(played(r, "music_round"), 1);
  EXPECT_EQ(played(r, "tick"), 3);  // 3, 2, 1
  EXPECT_EQ(played(r, "go"), 1);
  EXPECT_GE(played(r, "dash_short") + played(r, "dash_long"), 1);
  int kills = int(r["values"]["NumberOfEnemiesKilled"].get<double>());
  ASSERT_GE(kills, 1);
  EXPECT_EQ(played(r, "kill"), kills);  // one per kill
  EXPECT_GE(played(r, "strike"), kills);
  EXPECT_EQ(played(r, "burst_1") + played(r, "burst_2"), kills);  // each explosion, at a random pitch
  EXPECT_EQ(r["log"]["errors"], 0) << r["log"].dump(2);
}

TEST(Sound, LeavingTheMenuHandsTheMusicToTheRound) {
  namespace fs = std::filesystem;
  fs::path script = fs::temp_directory_path() / ("dashline-sound-play-" + std::to_string(::getpid()) + ".json");
  std::ofstream(script) << R"({"events": [{"t": 0.5, "type": "click", "path": "Canvas/Play"}]})";
  dl::app::Options o;
  o.scene = "MainMenu";
  o.seconds = 3;
  o.seed = 2;
  o.hasSeed = true;
  o.inputFile = script.string();
  json r = dl::test::runHeadless("sound-handover", o);
  fs::remove(script);
  EXPECT_EQ(r["openScenes"], json::array({"Round"}));
  EXPECT_EQ(played(r, "click"), 1);  // the Play button's press
  EXPECT_EQ(played(r, "music_menu"), 1);
  EXPECT_EQ(played(r, "music_round"), 1);
  EXPECT_EQ(r["audio"]["music"], json::array({"music_round"}));
}

// A windowed run on SDL's dummy video and "disk" audio drivers: SDL mixes for real and writes the
// output to a file, which is what a player would hear. Returns the samples of the run.
std::vector<int16_t> heardRun(const std::filesystem::path& dataDir, const std::string& scene, double seconds,
                              const std::string& inputScript) {
  namespace fs = std::filesystem;
  fs::path raw = dataDir.parent_path() / "heard.raw";
  fs::path script = dataDir.parent_path() / "input.json";
  fs::remove(raw);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  dl::app::Options o;
  o.dataDir = dataDir.string();
  o.scene = scene;
  o.seconds = seconds;
  o.seed = 2;
  o.hasSeed = true;
  o.contentDir = dl::test::contentDir().string();
  if (!inputScript.empty()) {
    std::ofstream(script) << inputScript;
    o.inputFile = script.string();
  }
  {
    dl::app::Game game(o);
    EXPECT_EQ(game.run("dashline"), 0);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The loudest sample from `from` seconds on.
int peakFrom(const std::vector<int16_t>& s, double from) {
  int p = 0;
  for (size_t i = size_t(from * 44100) * 2; i < s.size(); ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}

// The loudest sample of the output's last `seconds`. The device writes in real time while the run counts
// game time, so on a busy machine the first second of output may come before the game's first frames;
// the end of the output always comes after the run's last frame.
int peakOfTail(const std::vector<int16_t>& s, double seconds) {
  const size_t tail = std::min(s.size(), size_t(seconds * 44100) * 2);
  return peakFrom(std::vector<int16_t>(s.end() - std::ptrdiff_t(tail), s.end()), 0);
}

TEST(Sound, TheMusicIsHeardAndTheSavedSwitchSilencesIt) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("dashline-sound-heard-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<int16_t> menu = heardRun(dir / "data", "MainMenu", 1.5, "");
  ASSERT_GT(menu.size(), size_t(44100));  // over a second of output was written
  EXPECT_GT(peakFrom(menu, 0.6), 4000);  // the menu's music, faded in
  // The gallery's sound switch is the saved sound setting: off, the output falls silent...
  std::vector<int16_t> off = heardRun(dir / "data", "Gallery", 1.5, R"({"events": [{"t": 0.2, "type": "click", "path": "Canvas/Sound"}]})");
  EXPECT_LT(peakOfTail(off, 0.25), 50);
  // ...and stays so on the next start.
  std::vector<int16_t> later = heardRun(dir / "data", "MainMenu", 1.5, "");
  EXPECT_LT(peakOfTail(later, 0.5), 50);
  fs::remove_all(dir);
}

}  // namespace
