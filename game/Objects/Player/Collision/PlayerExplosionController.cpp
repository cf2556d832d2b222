/*
 * Spawns the explosion that belongs to the player's chosen skin and removes it when its animation
 * reports a finished loop. ChosenExplosion reads the skin data by field name through the type
 * registry and the asset database, and gives a template reference. Explode instantiates that
 * template and subscribes to the copy's loop event, which leads to DestroyExplosion. The handle
 * and the subscription are the state the two share.
 */
#include "engine/core/Engine.h"
#include "game/Objects/Player/Collision/PlayerExplosionController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Presentation/AnimationHandlers.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {
namespace {

// A field of an object as the type registry writes it (null when absent).
json fieldOf(const Object& o, const std::string& name) {
  auto& reg = TypeRegistry::instance();
  const TypeInfo* t = reg.typeOf(o);
  const FieldInfo* f = t ? reg.findField(*t, name) : nullptr;
  // The null json for an unknown type or field fails the callers' is_array, is_string and
  // is_number_integer tests, so they need no separate error path.
  return f ? f->write(o) : json();
}

Asset* assetNamed(const json& ref) {
  if (!ref.is_string()) return nullptr;
  std::string name = ref.get<std::string>();
  // References may carry a leading '@' that is not part of the asset's name: "@Blue" is looked up
  // as "Blue".
  if (!name.empty() && name[0] == '@') name.erase(0, 1);
  return Engine::current().system<AssetDatabase>().find(name);
}

}  // namespace

TemplateRef PlayerExplosionController::ChosenExplosion() const {
  // The skin catalogue: the first skin with the chosen id, or the first skin when none has it.
  if (!playerInfo || !playerInfo->skinHolder) return {};
  json skins = fieldOf(*playerInfo->skinHolder, "skins");
  if (!skins.is_array() || skins.empty()) return {};
  int chosen = playerInfo->StoredChosenSkin();
  Asset* pick = nullptr;
  for (const json& ref : skins) {
    Asset* skin = assetNamed(ref);
    // An entry that names no asset is skipped, so one bad reference does not stop the search.
    if (!skin) continue;
    json id = fieldOf(*skin, "id");
    if (id.is_number_integer() && id.get<int>() == chosen) {
      pick = skin;
      break;
    }
  }
  // The fallback is the first entry itself; if that does not resolve either, the result is an
  // empty reference and Explode warns.
  if (!pick) pick = assetNamed(skins.front());
  json explosion = pick ? fieldOf(*pick, "explosion") : json();
  return explosion.is_string() ? TemplateRef{explosion.get<std::string>()} : TemplateRef{};
}

void PlayerExplosionController::Explode() {
  TemplateRef t = ChosenExplosion();
  if (!t.valid()) {
    log::warn("PlayerExplosionController on {}: no explosion template for the chosen skin", entityName());
    return;
  }
  Entity* copy = instantiate(t, entity().position(), entity().rotation(), nullptr, entity().scene());
  if (!copy) return;
  explosionInstance = Handle<Entity>(copy);
  // Dropped before the handler lookup, so the previous subscription is gone even if the new copy
  // has no handler.
  loopSub_.reset();
  // The copy's animation switches to its idle loop and announces the end of each loop; the first end
  // finishes the explosion.
  if (auto* handler = copy->getComponentInChildren<SingleSpriteAnimationHandler>())
    loopSub_ = handler->OnFinishedLoop.add([this] { DestroyExplosion(); }, this, 0, lifetime());
  else
    log::warn("The explosion {} has no sprite animation handler; it stays until DestroyExplosion", copy->name());
}

void PlayerExplosionController::DestroyExplosion() {
  // Also reached from the loop callback itself; releasing the subscription first means later loop
  // ends do not come back here.
  loopSub_.reset();
  if (Entity* e = explosionInstance.get())
    if (!e->isDestroyed()) e->destroy();
  explosionInstance = {};
}

DL_REGISTER_TYPE(PlayerExplosionController, Component) {
  t.field("playerInfo", &PlayerExplosionController::playerInfo);
  t.field("explosionInstance", &PlayerExplosionController::explosionInstance);
  t.method("Explode", &PlayerExplosionController::Explode);
  t.method("DestroyExplosion", &PlayerExplosionController::DestroyExplosion);
}

}  // namespace dl
