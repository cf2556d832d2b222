#pragma once
// "SkinSettings" -> the skins' names and prices, once per start.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Objects/Configuration/Readers/ConfigReader.h"

namespace dl {

class SkinHolder;

namespace VMRemoteConfig {
struct SkinInfo {
  int id = 0;
  std::string skinName;
  int price = 0;
};
// "SkinSettings".
struct SkinSettings {
  std::vector<SkinInfo> info;
};
void from_json(const nlohmann::json& j, SkinSettings& r);
}  // namespace VMRemoteConfig

class SkinRemoteConfig : public ConfigReader {
 public:
  SkinHolder* skins = nullptr;
  Routine Load() override;
  void GetConfigSettings();
  // Each element renames and reprices the skin of its id (the first skin when no skin has it).
  static void Apply(SkinHolder& skins, const VMRemoteConfig::SkinSettings& settings);

 protected:
  void apply() override { GetConfigSettings(); }
};

}  // namespace dl
