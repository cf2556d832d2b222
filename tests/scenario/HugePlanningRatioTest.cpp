// A finite but huge world speed ratio (3.4e38) sends the enemies to infinity while the creature plans.
// The round must go on and the run end cleanly: no unusable place reaches Box2D (it asserts, even in
// Release), and no body is rebuilt while its entity is destroyed at shutdown.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "HeadlessRun.h"

namespace dl::test {
namespace {

namespace fs = std::filesystem;

TEST(HugePlanningRatio, EnemiesFlyOffAndTheRunStillEndsCleanly) {
  const fs::path content = fs::temp_directory_path() / ("dashline-huge-ratio-content-" + std::to_string(::getpid()));
  fs::remove_all(content);
  fs::copy(contentDir(), content, fs::copy_options::recursive);
  const fs::path tuning = content / "assets/round/RoundPlayer.json";
  std::stringstream text;
  text << std::ifstream(tuning).rdbuf();
  const std::string patched = std::regex_replace(
      text.str(), std::regex(R"(("name": "PlanningRatio",\s*"value": )[0-9.]+)"), "$013.4e38");
  ASSERT_NE(patched, text.str()) << "the fixture could not set PlanningRatio";
  std::ofstream(tuning) << patched;

  app::Options o;
  o.scene = "Round";
  o.autoplay = true;
  o.hasSeed = true;
  o.seed = 3;
  o.seconds = 30;
  o.contentDir = content.string();
  nlohmann::json report = runHeadless("huge-ratio", o);
  fs::remove_all(content);
  ASSERT_TRUE(report.is_object());
  // The bot kept planning and running dashes with the enemies gone.
  EXPECT_GT(report["autoplay"]["launches"].get<int>(), 0);
  int refusals = 0;
  for (const auto& e : report["log"]["lastErrors"])
    if (e.get<std::string>().find("Physics: refused") != std::string::npos) ++refusals;
  EXPECT_EQ(refusals, 1);  // said once, not once per step or per body
}

}  // namespace
}  // namespace dl::test
