// Every configuration document reader: the first byte picks the document, the rest is its JSON text,
// read as the readers read it (through the source's document reading, which turns errors into defaults).
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Configuration/Readers/ConfigDocuments.h"
#include "game/Objects/Configuration/Readers/Readers.h"
#include "game/Objects/Configuration/Source/IConfigHandler.h"
#include "game/Objects/Missions/EndlessMissions.h"
#include "game/Objects/Missions/Rewards/LevelRewardController.h"
#include "game/Objects/Scoring/ScoreJson.h"

// Feeds one input to one of nine document readers, so a single target covers them all. Byte 0
// modulo 9 picks the case and the remaining bytes become the JSON text. Some cases stop at reading
// the document; others go on to what is done with the result, such as converting wave types,
// applying scores, drawing missions or reading rewards. Nothing checks the values that come out: a
// run fails only when a reader crashes or lets an exception escape.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dl;
  log::setQuiet(true);
  // Without a first byte there is no selector, and size - 1 below would wrap round.
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // A first byte of 11 gives 11 % 9 = 2, the level flow. A new document needs both a new case and
  // a larger modulus, which also changes the case that existing seeds reach.
  switch (data[0] % 9) {
    case 0: (void)IConfigHandler::ReadDocument<Dutso>("DutsoSettings", text, "fuzz"); break;
    case 1: (void)IConfigHandler::ReadDocument<Duotso>("DuotsuSettings", text, "fuzz"); break;
    case 2: {
      auto doc = IConfigHandler::ReadDocument<LevelInformation>("ArcadeLevelFlow", text, "fuzz");
      if (doc)
        for (const auto& wave : doc->LevelFlow)
          for (const auto& rec : wave.Wave) {
            (void)ArcadeModeJSONStepTypeConverter::GetStepType(rec.type);
            (void)ArcadeModeJSONEnemyTypeConverter::GetEnemyType(rec.enemy_type.value_or(""));
          }
      break;
    }
    case 3: {
      auto doc = IConfigHandler::ReadDocument<nlohmann::json>("ScoreAmounts", text, "fuzz");
      if (doc)
        if (auto s = ScoreJson::parse(*doc)) {
          // Fresh variables for each input, so no score carries over from the last one.
          FloatVariable a, b;
          s->apply({&a, &b});
        }
      break;
    }
    case 4: (void)IConfigHandler::ReadDocument<VMRemoteConfig::PlayerDefaults>("PlayerDefaults", text, "fuzz"); break;
    case 5: (void)IConfigHandler::ReadDocument<VMRemoteConfig::CreatureRemoteConfig>("Creature1", text, "fuzz"); break;
    case 6: (void)IConfigHandler::ReadDocument<nlohmann::json>("EnviromentName", text, "fuzz"); break;
    case 7: {
      auto doc = IConfigHandler::ReadDocument<MissionList>("EndlessModeMissionList", text, "fuzz");
      if (doc) {
        // Seeded from the mission count, so the same input draws the same missions again and a
        // crash can be repeated.
        EndlessMissionRandom r(static_cast<uint64_t>(doc->missions.size()));
        (void)DrawEndlessMissions(static_cast<int>(doc->missions.size()), 4, r);
      }
      break;
    }
    case 8: {
      // Reward records, as the reward documents list them.
      auto doc = IConfigHandler::ReadDocument<nlohmann::json>("DailyRewards", text, "fuzz");
      if (doc && doc->is_array())
        for (const auto& e : *doc) {
          DailyReward r;
          std::string error;
          (void)ReadDailyReward(e, r, &error);
        }
      break;
    }
  }
  return 0;
}
