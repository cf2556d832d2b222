#pragma once
// "BoosterShopSettings" -> the booster products' prices, once per start. An entry whose id matches no
// product, or whose price is negative, changes nothing (logged).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Objects/Configuration/Readers/ConfigReader.h"

namespace dl {

class BoosterProduct;

struct BoosterShopInfo {
  int id = 0;
  std::string name;  // not used
  int price = 0;
};
// "BoosterShopSettings".
struct BoosterShopSettings {
  std::vector<BoosterShopInfo> boosterShopInfos;
};
void from_json(const nlohmann::json& j, BoosterShopSettings& r);

class BoosterShopRemoteConfig : public ConfigReader {
 public:
  std::vector<BoosterProduct*> boosterProducts;
  Routine Load() override;
  void GetConfigSettings();
  // Each entry reprices the first product of its id; returns how many products it repriced.
  static int Apply(const std::vector<BoosterProduct*>& products, const BoosterShopSettings& settings);

 protected:
  void apply() override { GetConfigSettings(); }
};

}  // namespace dl
