/*
 * Turns solid contacts with obstacles into bounces for the enemy's movement controllers and lets
 * listeners hear its death. Setup fills the handles first; onContactEnter then flattens the
 * contact normal and hands it to OnCollision, which filters by obstacle and layer before telling
 * the movers. The registration at the end reads the skip mask in its three scene-data forms.
 */
#include "engine/core/Engine.h"
#include "game/Objects/Enemies/Contact/EnemyCollisionController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Enemies/Contact/Obstacle.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

void EnemyCollisionController::Setup() {
  // Starting from an empty list keeps a second Setup, or movers already listed in scene data, from
  // making one obstacle bounce the enemy twice.
  controllers.clear();
  for (auto* m : entity().getComponents<EnemyMovementController>()) controllers.emplace_back(m);
  if (!deathController.get()) deathController.reset(getComponent<DeathController>());
  if (auto* death = deathController.get()) death->isAlive = false;
  else log::warn("{} has no DeathController: it can never come alive or die", entity().path());
}

void EnemyCollisionController::LinkToOnDeath(std::function<void()> enemyDied, std::weak_ptr<void> life) {
  auto* death = deathController.get();
  // Falls back to a direct lookup so that a listener can register before Setup has filled the
  // handle.
  if (!death) death = getComponent<DeathController>();
  if (!death) {
    log::warn("{} has no DeathController: its death cannot be heard", entity().path());
    return;
  }
  death->OnDieCallbacks.addPersistent(std::move(enemyDied), this, 0, std::move(life));
}

void EnemyCollisionController::onContactEnter(const ContactInfo& contact) {
  if (contact.isTrigger) return;  // shield triggers report through their SendCollisions
  Vec3 n = Vec3{contact.normal.x, contact.normal.y, 0}.normalized();
  OnCollision(contact.other.get(), n);
}

void EnemyCollisionController::OnCollision(Entity* collision, Vec3 normal) {
  if (!collision || collision->isDestroyed() || !collision->getComponent<Obstacle>()) return;
  if (skips(collision->layer())) return;
  // A degenerate contact (no normal) gives no heading to bounce to: better none than a zero heading.
  if (normal.length() < 1e-6f) return;
  for (auto& h : controllers)
    if (auto* m = h.get()) m->OnHitObstacle(normal);
}

namespace {

// layersToSkip: an integer mask, a list of layer names, or {"allExcept": [names]}.
LayerMask maskFromNames(const json& names, LoadContext& ctx, const std::string& path, bool& ok) {
  // Layers with indices 3 and 5 give 8 | 32 = 40. An unknown name is reported and left out while
  // the rest still count; ok turns false only when names is not a list. allExcept inverts the
  // result, so a misspelt name there leaves its layer skipped.
  LayerMask m = 0;
  ok = names.is_array();
  if (!ok) return 0;
  for (size_t i = 0; i < names.size(); ++i) {
    int idx = names[i].is_string() ? Engine::current().system<SceneLoader>().layerIndex(names[i].get<std::string>()) : -1;
    if (idx < 0) {
      ctx.error(path + "/" + std::to_string(i), "unknown layer " + names[i].dump());
      continue;
    }
    m |= 1u << idx;
  }
  return m;
}

}  // namespace

DL_REGISTER_TYPE(EnemyCollisionController, Component) {
  t.field("controllers", &EnemyCollisionController::controllers);
  FieldInfo skip;
  skip.name = "layersToSkip";
  skip.read = [](Object& o, const json& j, LoadContext& ctx, const std::string& path) {
    auto& c = static_cast<EnemyCollisionController&>(o);
    bool ok = true;
    // Going through int64_t lets -1 stand for a mask with every bit set.
    if (j.is_number_integer() || j.is_number_unsigned()) c.layersToSkip = static_cast<LayerMask>(j.get<int64_t>());
    else if (j.is_array()) c.layersToSkip = maskFromNames(j, ctx, path, ok);
    else if (j.is_object() && j.size() == 1 && j.contains("allExcept"))
      c.layersToSkip = ~maskFromNames(j["allExcept"], ctx, path + "/allExcept", ok);
    else ok = false;
    if (!ok) ctx.error(path, "expected a layer mask, a list of layer names or {\"allExcept\": [names]}");
  };
  // Saving writes the plain integer whichever form was read, so layer names do not survive a round
  // trip.
  skip.writeTo = [](const Object& o, json& out) { out = static_cast<const EnemyCollisionController&>(o).layersToSkip; };
  t.info().fields.push_back(std::move(skip));
  t.field("deathController", &EnemyCollisionController::deathController);
}

}  // namespace dl
