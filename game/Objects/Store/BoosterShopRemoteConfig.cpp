/*
 * Reads booster prices from the remote configuration and writes them into the matching products.
 * Load() runs the base class's applyOnce, GetConfigSettings() fetches the parsed document, and
 * Apply() matches its entries to products by id. Nothing is repriced unless the source works and
 * the document parses.
 */
#include "game/Objects/Store/BoosterShopRemoteConfig.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Configuration/Source/IConfigHandler.h"
#include "game/Objects/Store/BoosterShop.h"

namespace dl {

// Strict on purpose-critical fields: a bad id or price throws and ends the parse instead of
// skipping the element.
void from_json(const nlohmann::json& j, BoosterShopSettings& r) {
  if (!j.is_object()) throw std::runtime_error("BoosterShopSettings is not a JSON object");
  auto it = j.find("boosterShopInfos");
  if (it == j.end() || !it->is_array()) throw std::runtime_error("\"boosterShopInfos\" is not an array");
  r.boosterShopInfos.clear();
  for (const auto& e : *it) {
    if (!e.is_object()) throw std::runtime_error("a \"boosterShopInfos\" element is not an object");
    auto num = [&e](const char* key) {
      auto f = e.find(key);
      if (f == e.end() || f->is_null()) throw std::runtime_error(std::string("\"") + key + "\" is missing");
      if (!f->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
      const double v = f->get<double>();
      // The 1e9 limit keeps the value inside a 32-bit int, so the cast below is well defined; it
      // drops fractions, making 99.9 into 99.
      if (!std::isfinite(v) || std::fabs(v) > 1e9) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
      return static_cast<int>(v);
    };
    BoosterShopInfo b;
    b.id = num("id");
    b.price = num("price");
    // Optional: a missing or non-text name stays empty.
    if (auto n = e.find("name"); n != e.end() && n->is_string()) b.name = n->get<std::string>();
    r.boosterShopInfos.push_back(std::move(b));
  }
}

Routine BoosterShopRemoteConfig::Load() { co_await applyOnce(0.2f); }

void BoosterShopRemoteConfig::GetConfigSettings() {
  IConfigHandler* src = selected();
  GameConfigHandler* h = handler();
  if (!src || !src->IsWorking() || !h) return;
  auto doc = h->GetJSONRemoteSettings<BoosterShopSettings>("BoosterShopSettings");
  if (!doc) {
    log::warn("Booster shop settings failed to load from the remote config");
    return;
  }
  const int n = Apply(boosterProducts, *doc);
  log::info("Booster shop settings: {} products priced", n);
}

// Entries are applied in order, so with two for one id the later accepted price stays.
int BoosterShopRemoteConfig::Apply(const std::vector<BoosterProduct*>& products, const BoosterShopSettings& settings) {
  int n = 0;
  for (const BoosterShopInfo& e : settings.boosterShopInfos) {
    BoosterProduct* match = nullptr;
    for (BoosterProduct* p : products)
      if (p && p->id == e.id) {
        match = p;
        break;
      }
    if (!match) {
      log::warn("Booster shop settings: no product has id {}; entry ignored", e.id);
      continue;
    }
    const int before = match->price;
    match->FillFromRemoteConfig(e.price);
    // Counts accepted entries, including those that repeat the current price. From 50, entries of
    // 70 or 50 count; -1 is refused, leaves 50 and does not.
    if (match->price != before || e.price == before) ++n;
  }
  return n;
}

DL_REGISTER_TYPE(BoosterShopRemoteConfig, ConfigReader) {
  t.field("boosterProducts", &BoosterShopRemoteConfig::boosterProducts);
  t.method("GetConfigSettings", &BoosterShopRemoteConfig::GetConfigSettings);
}

}  // namespace dl
