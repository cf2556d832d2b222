#pragma once
// Base of everything the engine owns and hands out weak handles to: entities, components, assets.
#include <memory>
#include <string>

namespace dl {

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // True once destruction was requested; the memory stays valid until the frame's safe point.
  bool isDestroyed() const { return destroyed_; }
  // Token for weak holders (tweens, callback lists): expires when the object is freed.
  std::weak_ptr<void> lifetime() { return weak_from_this(); }

 protected:
  friend class Engine;
  friend class Scene;
  std::string name_;
  bool destroyed_ = false;
};

}  // namespace dl
