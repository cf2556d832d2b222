/*
 * Reads skin names and prices from one document and passes each entry to the skin with the
 * matching id. Parsing finishes before anything is written, so a document that fails to parse
 * changes no skin. Loading goes through the base class's apply-once pattern.
 */
#include "game/Objects/Configuration/Readers/SkinRemoteConfig.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Configuration/Source/IConfigHandler.h"
#include "game/Objects/Progression/Skins/SkinHolder.h"

namespace dl {

namespace VMRemoteConfig {
void from_json(const nlohmann::json& j, SkinSettings& r) {
  if (!j.is_object()) throw std::runtime_error("SkinSettings is not a JSON object");
  auto it = j.find("info");
  if (it == j.end() || !it->is_array()) throw std::runtime_error("\"info\" is not an array");
  r.info.clear();
  for (const auto& e : *it) {
    if (!e.is_object()) throw std::runtime_error("an \"info\" element is not an object");
    SkinInfo s;
    // Absent or null gives 0, and fractions are cut toward zero, so 99.9 becomes 99. The 1e9 limit
    // keeps the cast within int.
    auto num = [&e](const char* key) {
      auto f = e.find(key);
      if (f == e.end() || f->is_null()) return 0;
      if (!f->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
      const double v = f->get<double>();
      if (!std::isfinite(v) || std::fabs(v) > 1e9) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
      return static_cast<int>(v);
    };
    s.id = num("id");
    s.price = num("price");
    // Tested after the cut to a whole number, so -1 is refused while -0.5 has already become 0.
    if (s.price < 0) throw std::runtime_error("\"price\" is negative");
    auto n = e.find("skinName");
    if (n != e.end() && !n->is_null()) {
      if (!n->is_string()) throw std::runtime_error("\"skinName\" is not a text");
      s.skinName = n->get<std::string>();
    }
    r.info.push_back(std::move(s));
  }
}
}  // namespace VMRemoteConfig

// Load() can finish before anything is applied: if the source has no settings yet, applyOnce()
// only subscribes to the next arrival.
Routine SkinRemoteConfig::Load() { co_await applyOnce(0.2f); }

void SkinRemoteConfig::GetConfigSettings() {
  IConfigHandler* src = selected();
  GameConfigHandler* h = handler();
  if (!src || !src->IsWorking() || !h || !skins) return;
  auto doc = h->GetJSONRemoteSettings<VMRemoteConfig::SkinSettings>("SkinSettings");
  // There is no default list here; the skins keep the names and prices they hold.
  if (!doc) {
    log::warn("Skin settings failed to load from the remote config");
    return;
  }
  Apply(*skins, *doc);
  log::info("Skin settings: {} skins named and priced", doc->info.size());
}

// Ids without a matching skin are skipped. Entries run in document order, so a repeated id fills
// the same skin again.
void SkinRemoteConfig::Apply(SkinHolder& skins, const VMRemoteConfig::SkinSettings& settings) {
  for (const auto& e : settings.info)
    if (SkinInformationHolder* s = skins.GetSkinInformationHolder(e.id)) s->FillFromRemoteConfig(e.price, e.skinName);
}

DL_REGISTER_TYPE(SkinRemoteConfig, ConfigReader) {
  t.field("skins", &SkinRemoteConfig::skins);
  t.method("GetConfigSettings", &SkinRemoteConfig::GetConfigSettings);
}

}  // namespace dl
