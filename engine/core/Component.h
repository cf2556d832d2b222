#pragma once
// Components: behaviour attached to an entity. The hooks and their order within a frame are listed
// in Engine.h (one place); they never run on a destroyed component.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace dl {

class Entity;
class Engine;
struct Time;

class Component : public Object {
 public:
  Entity& entity() const { return *entity_; }
  Entity* entityPtr() const { return entity_; }
  // The entity's name: components are named after their entity.
  const std::string& entityName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an entity that is active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  // Starts a stepped routine owned by this component; it runs at once up to its first wait.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& h);
  void stopAllRoutines();

  Engine& engine() const;
  const Time& time() const;

  template <typename T> T* getComponent() const;
  template <typename T> T* getComponentInParent() const;
  template <typename T> T* getComponentInChildren(bool includeInactive = false) const;

  void destroy();  // destroys this component (deferred to the frame's safe point)

  // Turns the per-frame update() off and on (on by default). A component with nothing to do for a
  // while (an emitter with no particles, a timer that ran out) turns it off and back on when work
  // comes, so the frame loop does not visit it meanwhile.
  void setUpdating(bool on);
  bool isUpdating() const { return !(sleepHooks_ & kSkipUpdate); }

  // Hands a contact report to onTriggerEnter or onContactEnter: a physics back-end calls it after its
  // step, never during it.
  void receiveContact(const ContactInfo& info) {
    if (info.isTrigger) onTriggerEnter(info);
    else onContactEnter(info);
  }

 protected:
  // Lifecycle hooks.
  virtual void onCreate() {}   // once, when the entity first becomes active in a scene
  virtual void onEnable() {}
  virtual void onStart() {}    // once, before the first frame or physics step it takes part in
  // The base versions mark the hook as not overridden, so the frame loop stops calling it.
  virtual void update() { skipHooks_ |= kSkipUpdate; }
  virtual void lateUpdate() { skipHooks_ |= kSkipLateUpdate; }
  virtual void fixedUpdate() { skipHooks_ |= kSkipFixedUpdate; }
  virtual void onContactEnter(const ContactInfo&) {}
  virtual void onTriggerEnter(const ContactInfo&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class Entity;
  friend class Engine;
  friend class Scene;
  Entity* entity_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // in the engine's update list (enabled and active)
  static constexpr uint8_t kSkipUpdate = 1, kSkipLateUpdate = 2, kSkipFixedUpdate = 4;
  uint8_t skipHooks_ = 0;  // per-frame hooks this component's class does not override
  uint8_t sleepHooks_ = 0;  // per-frame hooks turned off for now (setUpdating)
  int slot_ = -1;      // position in the engine's update list
};

}  // namespace dl
