/*
 * Creates a scene's entities, looks up its roots and moves subtrees between scenes. The entities_
 * list holds the owning pointers of roots and children alike, so moving an entity means moving its
 * pointer there and updating scene_.
 */
#include "engine/core/Scene.h"

#include <algorithm>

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
  // The first live root with that name decides: for "A/B", a second root named A is not tried.
  for (auto& e : entities_)
    if (!e->parent() && e->name() == head && !e->isDestroyed()) return e->findChild(rest);
  return nullptr;
}

void Scene::adopt(Scene& to, Entity& root) {
  std::vector<Entity*> subtree;
  std::vector<Entity*> stack{&root};
  while (!stack.empty()) {
    Entity* x = stack.back();
    stack.pop_back();
    subtree.push_back(x);
    for (auto* c : x->children()) stack.push_back(c);
  }
  for (auto* x : subtree) {
    Scene* from = x->scene_;
    if (from == &to) continue;
    x->scene_ = &to;
    if (!from) continue;
    auto& v = from->entities_;
    auto it = std::find_if(v.begin(), v.end(), [&](const std::shared_ptr<Entity>& p) { return p.get() == x; });
    if (it == v.end()) continue;
    // The pointer moves over before its emptied slot is erased, so the entity keeps an owner
    // throughout.
    to.entities_.push_back(std::move(*it));
    v.erase(it);
  }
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
