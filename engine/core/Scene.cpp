#include "engine/core/Scene.h"

namespace dl {

std::vector<Entity*> Scene::roots() const {
  std::vector<Entity*> out;
  for (auto& e : entities_)
    if (!e->parent() && !e->isDestroyed()) out.push_back(e.get());
  return out;
}

Entity* Scene::find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  for (auto& e : entities_)
    if (!e->parent() && e->name() == head && !e->isDestroyed()) return e->findChild(rest);
  return nullptr;
}

Entity* Scene::createEntity(const std::string& name, Entity* parent) {
  auto e = std::make_shared<Entity>();
  e->setName(name);
  e->scene_ = this;
  entities_.push_back(e);
  if (parent) e->setParent(parent, false);
  return e.get();
}

}  // namespace dl
