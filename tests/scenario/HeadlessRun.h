#pragma once
// Runs the real executable's boot and frame loop in-process, headless, against the project's content
// with a fresh saved-game folder, and returns the run's JSON report (null when none was written).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/platform/PreferencesStore.h"
#include "tests/SourceTree.h"

namespace dl::test {

// Saved integers a data folder starts with. A player who has finished the first-start tutorial and
// the menu's welcome after it: the start-up chain leads to the main menu, and nothing there waits for
// a tap (an empty folder leads into the tutorial).
using SavedInts = std::map<std::string, int>;
inline const SavedInts kTutorialDone = {{"hasPlayedOnce", 1}, {"hasSeenMenuTutorial", 1}};
// A player who has met every pick-up kind: no first-time pop-up holds a round.
inline const SavedInts kPickUpsMet = {{"firstMet.PickUpSpeedUp", 1}, {"firstMet.PickUpInvincible", 1},
                                      {"firstMet.PickUpOneUp", 1}, {"firstMet.PickUpTimeUp", 1},
                                      {"firstMet.PickUpBits", 1}};
inline SavedInts merged(SavedInts a, const SavedInts& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Writes `saved` into the preferences of the data folder `dir` (created when missing).
inline void writeSaved(const std::filesystem::path& dir, const SavedInts& saved) {
  if (saved.empty()) return;
  std::filesystem::create_directories(dir);
  PreferencesStore store;
  ASSERT_TRUE(store.openDefault(dir));
  for (const auto& [key, value] : saved) store.setInt(key, value);
  EXPECT_TRUE(store.close());
}

// `o` says what to run (scene, seconds, seed, autoplay...); the folders and the report are filled in here
// (the content folder too, unless `o` names one). The data folder starts with `saved`.
inline nlohmann::json runHeadless(const std::string& tag, app::Options o, const SavedInts& saved = {}) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("dashline-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  o.headless = true;
  o.dataDir = (dir / "data").string();
  writeSaved(dir / "data", saved);
  o.reportFile = (dir / "report.json").string();
  if (o.contentDir.empty()) o.contentDir = dl::test::contentDir().string();
  int code = 0;
  {
    app::Game game(o);
    code = game.run("dashline");
  }
  EXPECT_EQ(code, 0);
  std::ifstream in(o.reportFile);
  nlohmann::json r = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  fs::remove_all(dir);
  return r;
}

}  // namespace dl::test
