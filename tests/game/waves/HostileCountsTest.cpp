// Counts a content author can make absurd: a level-flow step spawning 2147483647 enemies used to hang
// the first frame of the round (495 MB and growing); an emitter of 2147483647 particles asked for 48 GB.
// Such fields have documented ranges: the check reports a value outside and the loader keeps the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentChecker.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ParticleEmitter.h"
#include "game/Objects/WaveSystem/Steps.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;

void replaceFirst(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << file << " has no " << from;
  text.replace(at, from.size(), to);
  std::ofstream(file) << text;
}

TEST(HostileCounts, HugeSpawnAndParticleCountsAreReportedAndKeepTheirDefaults) {
  fs::path root = fs::temp_directory_path() / ("dl-hostile-counts-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::copy(contentDir(), root, fs::copy_options::recursive);
  // The first spawning step of world 1's flow, whichever it is.
  fs::path flowFile = root / "assets/waves/World1LevelFlow.json";
  nlohmann::json flowDoc = nlohmann::json::parse(std::ifstream(flowFile));
  size_t stepIndex = 0;
  while (stepIndex < flowDoc.size() && !flowDoc[stepIndex].contains("numberToSpawn")) ++stepIndex;
  ASSERT_LT(stepIndex, flowDoc.size());
  flowDoc[stepIndex]["numberToSpawn"] = 2147483647;
  const std::string stepName = flowDoc[stepIndex]["name"].get<std::string>();
  std::ofstream(flowFile) << flowDoc.dump(1);
  replaceFirst(root / "templates/round/RoundCrashEffect.json", R"("maxParticles": 40)", R"("maxParticles": 2147483647)");

  std::vector<std::string> errors;
  EXPECT_EQ(checkContent(root, &errors), 2);
  std::string all;
  for (auto& e : errors) all += e + "\n";
  EXPECT_NE(all.find("assets/waves/World1LevelFlow.json: /" + std::to_string(stepIndex) +
                     "/numberToSpawn: out of its range 0 to 1000: number 2147483647"),
            std::string::npos) << all;
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
    return e.rfind("templates/round/RoundCrashEffect.json: ", 0) == 0 &&
           e.find("/maxParticles: out of its range 0 to 10000: number 2147483647") != std::string::npos;
  })) << all;

  // The one document alone (its references to other assets stay unknown), in a game of its own.
  Engine game;
  AssetDatabase& db = game.system<AssetDatabase>();
  db.loadDocument("assets/waves/World1LevelFlow.json", flowDoc.dump());
  auto* step = dynamic_cast<FullSpawnStep*>(db.find(stepName));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->numberToSpawn, FullSpawnStep().numberToSpawn);  // the default, not two billion

  SceneLoader& loader = game.system<SceneLoader>();
  loader.setContentRoot(root);
  Scene scratch("counts", -1);
  Entity* effect = loader.buildTemplate("RoundCrashEffect", scratch, nullptr);
  ASSERT_NE(effect, nullptr);
  std::vector<ParticleEmitter*> emitters;
  effect->getComponentsInChildren<ParticleEmitter>(emitters, true);
  ASSERT_FALSE(emitters.empty());
  EXPECT_EQ(emitters[0]->maxParticles, ParticleEmitter().maxParticles);
  fs::remove_all(root);
}

}  // namespace
}  // namespace dl::test
