#pragma once
// Test helpers: a component and a module that write every hook they hear into one shared journal,
// with optional actions per hook so a test can misbehave from inside a callback.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

namespace dltest {

using Journal = std::vector<std::string>;

class Probe : public dl::Component {
 public:
  Journal* journal = nullptr;
  std::string id;
  std::map<std::string, std::function<void(Probe&)>> on;  // hook name -> action run after recording

  void rec(const std::string& hook) {
    if (journal) journal->push_back(id + "." + hook);
    // The invariant every test checks: nothing but the destruction hooks runs on a destroyed object,
    // and nothing at all after onDestroy.
    if (destroyedSeen || (isDestroyed() && hook != "disable" && hook != "destroy"))
      ADD_FAILURE() << id << "." << hook << " ran on a destroyed component";
    auto it = on.find(hook);
    if (it != on.end() && it->second) it->second(*this);
  }
  bool destroyedSeen = false;

  // Exposed so tests can start routines from outside.
  using dl::Component::startRoutine;

 protected:
  void onCreate() override { rec("create"); }
  void onEnable() override { rec("enable"); }
  void onStart() override { rec("start"); }
  void update() override { rec("update"); }
  void lateUpdate() override { rec("late"); }
  void fixedUpdate() override { rec("fixed"); }
  void onDisable() override { rec("disable"); }
  void onDestroy() override {
    rec("destroy");
    destroyedSeen = true;
  }
};

class RecModule : public dl::EngineModule {
 public:
  explicit RecModule(Journal* j) : journal(j) {}
  Journal* journal;
  std::function<void()> onRenderFn;
  // One recording stage in every slot of the frame order.
  void attach(dl::Engine& e) override {
    e.addStage(dl::Stage::Input, "rec", [this](dl::Engine&) { journal->push_back("input"); });
    e.addStage(dl::Stage::Ui, "rec", [this](dl::Engine&) { journal->push_back("ui"); });
    e.addStage(dl::Stage::PhysicsStep, "rec", [this](dl::Engine&) { journal->push_back("physics"); });
    e.addStage(dl::Stage::Tweens, "rec", [this](dl::Engine&) { journal->push_back("tweens"); });
    e.addStage(dl::Stage::Audio, "rec", [this](dl::Engine&) { journal->push_back("audio"); });
    e.addStage(dl::Stage::Render, "rec", [this](dl::Engine&) {
      journal->push_back("render");
      if (onRenderFn) onRenderFn();
    });
  }
  void onSceneUnloaded(dl::Engine&, dl::Scene& s) override { journal->push_back("unloaded:" + s.name()); }
};

// An entity with a probe, in `scene`, not yet placed.
inline Probe* addProbe(dl::Scene& scene, const std::string& name, Journal& j, dl::Entity* parent = nullptr) {
  dl::Entity* e = scene.createEntity(name, parent);
  auto* p = e->addComponent<Probe>();
  p->journal = &j;
  p->id = name;
  return p;
}

// Entries of `j` that start with `prefix`.
inline Journal only(const Journal& j, const std::string& prefix) {
  Journal out;
  for (auto& s : j)
    if (s.rfind(prefix, 0) == 0) out.push_back(s);
  return out;
}

}  // namespace dltest
