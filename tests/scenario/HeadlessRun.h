#pragma once
// Runs the real executable's boot and frame loop in-process, headless, against the project's content
// with a fresh saved-game folder, and returns the run's JSON report (null when none was written).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "tests/SourceTree.h"

namespace dl::test {

// `o` says what to run (scene, seconds, seed, autoplay...); the folders and the report are filled in here
// (the content folder too, unless `o` names one).
inline nlohmann::json runHeadless(const std::string& tag, app::Options o) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("dashline-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  o.headless = true;
  o.dataDir = (dir / "data").string();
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
