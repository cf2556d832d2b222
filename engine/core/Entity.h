#pragma once
// Entities: a transform (parent, children, local and world position/rotation/scale), a name, a tag,
// a physics layer, an active flag and components. Rotation is about z, in degrees: the game is 2D.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace dl {

namespace detail {
template <typename T> struct LookupKey {
  static constexpr char id = 0;  // its address names T
};
}  // namespace detail

class Scene;

class Entity : public Object {
 public:
  Entity() = default;
  // Entities are made by scenes and templates, never copied: a copy would share children and components.
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // --- identity
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }
  Scene* scene() const { return scene_; }
  // The engine of the entity's scene (the current one for an entity of a scratch scene).
  Engine& engineRef() const;

  // --- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Immediate, like the hosts this design comes from: enable/disable hooks run before it returns.
  void setActive(bool on);

  // --- hierarchy
  Entity* parent() const { return parent_; }
  const std::vector<Entity*>& children() const { return children_; }
  void setParent(Entity* parent, bool keepWorldPosition = true);
  Entity* findChild(const std::string& path) const;  // "A/B/C", relative to this entity
  std::string path() const;                          // "Root/A/B"
  Entity* root();

  // --- transform
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p) { localPos_ = p; ++version_; }
  float localRotation() const { return localRot_; }
  void setLocalRotation(float degrees) { localRot_ = degrees; ++version_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; ++version_; }

  Vec3 position() const;
  void setPosition(Vec3 world);
  float rotation() const;  // world z rotation in degrees
  void setRotation(float worldDegrees);
  Vec3 lossyScale() const;
  Vec2 right() const;  // the local x axis in world space
  Vec2 up() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  // Bumped on every transform write of this entity (not its parents): lets bodies sync cheaply.
  uint32_t transformVersion() const { return version_; }

  // --- components
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  template <typename T, typename... A> T* addComponent(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  Component* addComponent(std::shared_ptr<Component> c) { Component* raw = c.get(); attach(std::move(c)); return raw; }
  template <typename T> T* getComponent() const {
    // The same few types are asked of an entity every frame (its rect, its body, its fade group):
    // the last answers are kept, found or not, until the component list changes.
    const void* key = &detail::LookupKey<std::remove_cv_t<T>>::id;
    for (auto& slot : lookup_)
      if (slot.key == key && (!slot.component || !slot.component->isDestroyed())) return static_cast<T*>(slot.typed);
    T* found = nullptr;
    Component* owner = nullptr;
    for (auto& c : components_)
      if (!c->isDestroyed())
        if (auto* t = componentCast<T>(c.get())) {
          found = t;
          owner = c.get();
          break;
        }
    LookupSlot& slot = lookup_[lookupNext_++ % kLookupSlots];
    slot = {key, owner, const_cast<std::remove_cv_t<T>*>(found)};
    return found;
  }
  template <typename T> std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->isDestroyed())
        if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Calls f(T&) for each live component of type T, in order; no allocation.
  template <typename T, typename F> void forEachComponent(F&& f) const {
    for (size_t i = 0; i < components_.size(); ++i)
      if (Component* c = components_[i].get(); !c->isDestroyed())
        if (auto* t = componentCast<T>(c)) f(*t);
  }
  template <typename T> T* getComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_)
      if (auto* t = e->getComponent<T>()) return t;
    return nullptr;
  }
  template <typename T> T* getComponentInChildren(bool includeInactive = false) const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_) {
      if (!includeInactive && !ch->activeSelf()) continue;
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto* ch : children_)
      if (includeInactive || ch->activeSelf()) ch->getComponentsInChildren<T>(out, includeInactive);
  }

  void destroy();  // deferred to the frame's safe point, with every child

  // Bumped whenever any entity anywhere changes its active flag, parent, children or component list,
  // or is marked destroyed: lets views of a hierarchy (the UI canvas) keep a flattened copy until then.
  static uint64_t structureVersion() { return structureVersion_; }
  static void structureChanged() { ++structureVersion_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  void attach(std::shared_ptr<Component> c);
  void removeChild(Entity* c);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  Scene* scene_ = nullptr;
  Entity* parent_ = nullptr;
  std::vector<Entity*> children_;
  std::vector<std::shared_ptr<Component>> components_;
  // Recent getComponent answers (see there); cleared whenever components_ changes.
  struct LookupSlot {
    const void* key = nullptr;
    Component* component = nullptr;  // the answer's component (nullptr: none of that type)
    void* typed = nullptr;           // the answer as the asked type
  };
  static constexpr unsigned kLookupSlots = 4;
  mutable LookupSlot lookup_[kLookupSlots];
  mutable uint8_t lookupNext_ = 0;
  void componentsChanged() {
    for (auto& s : lookup_) s = {};
    ++structureVersion_;
  }
  static inline uint64_t structureVersion_ = 0;
  Vec3 localPos_;
  float localRot_ = 0;
  Vec3 localScale_{1, 1, 1};
  uint32_t version_ = 0;
  bool inScene_ = false;  // lifecycle runs only once the entity is part of an open scene
};

template <typename T> T* Component::getComponent() const { return entity_->getComponent<T>(); }
template <typename T> T* Component::getComponentInParent() const { return entity_->getComponentInParent<T>(); }
template <typename T> T* Component::getComponentInChildren(bool inc) const { return entity_->getComponentInChildren<T>(inc); }

}  // namespace dl
