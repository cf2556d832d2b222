/*
 * Hands out copies of randomly picked templates and takes them back for reuse. The queue holds the
 * copies waiting to be used: take pops from its front and calls FillPool when nothing is left, and
 * ReturnObject switches a copy off and appends it. A SendToPool on a copy remembers the pool, so
 * the copy can go back by itself.
 */
#include "game/HelperScripts/Pools/EntityPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"

namespace dl {

void EntityPool::FillPool() {
  // The random pick below needs at least one template; a poolSize of 0 wants no copies, so it
  // passes without a warning.
  if (poolSize > 0 && templates.empty()) {
    log::warn("EntityPool on {} has no templates to fill from", entityName());
    return;
  }
  // Waiting copies count, those handed out do not: with poolSize 5 and 2 waiting, 3 are made.
  while (static_cast<int>(pool.size()) < poolSize) {
    const TemplateRef& t = templates[Engine::current().system<Random>().below(static_cast<uint32_t>(templates.size()))];
    Entity* copy = instantiate(t, entity().position(), 0, &entity(), entity().scene());
    // A template that cannot be copied would refill forever: stop and keep what we have.
    if (!copy) { log::error("EntityPool on {} could not copy '{}'", entityName(), t.name); return; }
    if (auto* back = copy->getComponent<SendToPool>()) back->pool.reset(this);
    copy->setActive(false);
    pool.emplace_back(copy);
  }
}

Entity* EntityPool::take() {
  // The first pass uses what waits, the second what FillPool has just made; if that is nothing
  // either, the caller gets null.
  for (int attempt = 0; attempt < 2; ++attempt) {
    while (!pool.empty()) {
      Entity* e = pool.front().get();
      pool.pop_front();
      if (e) return e;  // copies destroyed by someone else are dropped
    }
    FillPool();
  }
  log::warn("EntityPool on {} has nothing to give", entityName());
  return nullptr;
}

Entity* EntityPool::Get() {
  Entity* e = take();
  if (e) e->setActive(true);
  return e;
}

// Unlike Get(), this does not activate the copy; the caller does that once it is set up, as
// SpawnEntityAt does.
Entity* EntityPool::Get(Vec3 position, float rotation, Entity* parent) {
  Entity* e = take();
  if (!e) return nullptr;
  e->setPosition(position);
  e->setRotation(rotation);
  e->setParent(parent, true);
  return e;
}

Entity* EntityPool::SpawnEntityAt(Entity* transform) {
  if (!transform) return nullptr;
  Entity* e = Get(transform->position(), 0, transform);
  if (e) e->setActive(true);
  return e;
}

void EntityPool::ReturnObject(Entity* e) {
  if (!e || e->isDestroyed()) return;
  // A copy sent back twice (two callbacks of one effect) waits once: two Gets must never share it.
  for (const Handle<Entity>& h : pool)
    if (h.get() == e) return;
  e->setActive(false);
  e->setPosition(entity().position());
  e->setParent(&entity(), true);
  pool.emplace_back(e);
}

void SendToPool::SendBackToPool() {
  // With its pool gone or never set, the copy has nowhere to wait and is destroyed.
  if (EntityPool* p = pool.get()) p->ReturnObject(&entity());
  else entity().destroy();
}

DL_REGISTER_TYPE(EntityPool, Component) {
  t.field("templates", &EntityPool::templates);
  t.field("poolSize", &EntityPool::poolSize).range(0, 1000);
  t.method("FillPool", &EntityPool::FillPool);
  t.method("SpawnEntityAt", &EntityPool::SpawnEntityAt);
  t.method("ReturnObject", &EntityPool::ReturnObject);
}

DL_REGISTER_TYPE(SendToPool, Component) {
  t.field("pool", &SendToPool::pool);
  t.method("SendBackToPool", &SendToPool::SendBackToPool);
}

}  // namespace dl
