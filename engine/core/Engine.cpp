#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Log.h"

namespace dl {
namespace {
// The one current-engine accessor's state, and the engines alive (to fall back to one of them when
// the current one goes).
Engine* g_current = nullptr;
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> v;
  return v;
}

void forSubtree(Entity& e, const std::function<void(Entity&)>& fn) {
  fn(e);
  auto kids = e.children();
  for (auto* c : kids) forSubtree(*c, fn);
}
}  // namespace

Engine::Engine() : tally_(std::make_unique<log::Tally>()), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  persistent_->loaded_ = true;
  persistent_->engine_ = this;
  liveEngines().push_back(this);
  g_current = this;
}

void Engine::makeCurrent() { g_current = this; }

Engine::~Engine() {
  g_current = this;
  // Tear down every scene with its hooks, then the modules. unloadNow() removes the scene from the
  // list, and a hook may open another one: loop until nothing is left (bounded, in case hooks keep
  // making scenes).
  for (int guard = 0; guard < 64 && !scenes_.empty(); ++guard) unloadNow(*scenes_.front());
  unloadNow(*persistent_);
  drainDestroyQueue();
  routines_.clear();
  graveyard_.clear();
  graveyardScenes_.clear();
  while (!modules_.empty()) modules_.pop_back();
  for (auto& list : stages_) list.clear();
  pendingStages_.clear();
  // A system's teardown may ask for one below it (still there); one it makes again above it goes in
  // the next sweep.
  for (int sweep = 0; sweep < 4; ++sweep) {
    bool any = false;
    for (int i = kSystemSlotCount; i-- > 0;)
      if (systems_[i]) { systems_[i].reset(); any = true; }
    if (!any) break;
  }
  auto& live = liveEngines();
  std::erase(live, this);
  g_current = live.empty() ? nullptr : live.back();
}

Engine& Engine::current() {
  assert(g_current && "no engine is running");
  return *g_current;
}
Engine* Engine::currentOrNull() { return g_current; }

// ---------------------------------------------------------------- frame loop

// A hook that throws is logged and skipped: no exception crosses the frame loop.
void Engine::callHook(Component& c, void (Component::*hook)(), const char* what) {
  try {
    (c.*hook)();
  } catch (const std::exception& ex) {
    log::error("{} of a component on '{}' failed: {}", what, c.entity_ ? c.entity_->path() : std::string("?"), ex.what());
  } catch (...) {
    log::error("{} of a component on '{}' failed with an unknown error", what, c.entity_ ? c.entity_->path() : std::string("?"));
  }
}

namespace {
constexpr const char* kStageSlotNames[kStageCount] = {"Input", "Ui", "PhysicsStep", "Tweens", "Audio", "Render"};
}

void Engine::addStage(Stage slot, const char* name, std::function<void(Engine&)> fn) {
  // One added while the frame runs takes part from the next frame (its slot may be running now).
  if (inFrame_) pendingStages_.emplace_back(slot, StageEntry{name, std::move(fn)});
  else stages_[static_cast<int>(slot)].push_back(StageEntry{name, std::move(fn)});
}

std::vector<std::string> Engine::stageNames() const {
  static constexpr Stage kOrder[] = {Stage::Input, Stage::Ui, Stage::PhysicsStep, Stage::Tweens, Stage::Audio, Stage::Render};
  std::vector<std::string> out;
  for (Stage slot : kOrder)
    for (auto& st : stages_[static_cast<int>(slot)]) out.push_back(std::string(kStageSlotNames[static_cast<int>(slot)]) + ":" + st.name);
  return out;
}

void Engine::runStages(Stage slot) {
  auto& list = stages_[static_cast<int>(slot)];
  for (size_t i = 0; i < list.size(); ++i) {
    try {
      list[i].fn(*this);
    } catch (const std::exception& ex) {
      log::error("Engine stage {} failed: {}", list[i].name, ex.what());
    } catch (...) {
      log::error("Engine stage {} failed with an unknown error", list[i].name);
    }
  }
}

void Engine::runFrame(float unscaledDt) {
  g_current = this;
  if (unscaledDt < 0) unscaledDt = 0;
  time_.unscaledDeltaTime = unscaledDt;
  time_.deltaTime = std::min(unscaledDt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledDt;
  ++time_.frameCount;

  inFrame_ = true;
  runStages(Stage::Input);
  runStages(Stage::Ui);
  runStarts();

  accumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  while (step > 0 && accumulator_ + 1e-9 >= step) {
    time_.inFixedStep = true;
    forEachLive(&Component::fixedUpdate, "fixedUpdate", Component::kSkipFixedUpdate);
    runStages(Stage::PhysicsStep);
    time_.fixedTime += step;
    accumulator_ -= step;
    time_.inFixedStep = false;
  }
  runStarts();

  forEachLive(&Component::update, "update", Component::kSkipUpdate);
  routines_.resumeFrame();
  runStages(Stage::Tweens);
  runStages(Stage::Audio);
  forEachLive(&Component::lateUpdate, "lateUpdate", Component::kSkipLateUpdate);
  runStages(Stage::Render);
  routines_.resumeEndOfFrame();
  inFrame_ = false;
  for (auto& [slot, entry] : pendingStages_) stages_[static_cast<int>(slot)].push_back(std::move(entry));
  pendingStages_.clear();
  safePoint();
}

void Engine::forEachLive(void (Component::*hook)(), const char* what, uint8_t skipBit) {
  // Components enabled during the pass are appended and wait for the next frame; disabled ones leave
  // a null slot (compacted at the safe point), so the index walk stays valid. Each hook walks a list of
  // the live slots whose class has it, rebuilt only when the live list changed: most components have
  // no per-frame hook, and touching each of them every pass costs more than the hooks themselves.
  const int k = skipBit == Component::kSkipUpdate ? 0 : skipBit == Component::kSkipLateUpdate ? 1 : 2;
  auto& hot = hot_[k];
  if (hotVersion_[k] != liveVersion_) {
    hot.clear();
    for (size_t i = 0; i < live_.size(); ++i)
      if (live_[i] && !((live_[i]->skipHooks_ | live_[i]->sleepHooks_) & skipBit)) hot.push_back(static_cast<uint32_t>(i));
    hotVersion_[k] = liveVersion_;
  }
  for (size_t j = 0; j < hot.size(); ++j) {
    Component* c = live_[hot[j]];
    if (!c || !c->started_ || c->destroyed_ || ((c->skipHooks_ | c->sleepHooks_) & skipBit)) continue;
    callHook(*c, hook, what);
    if (c->skipHooks_ & skipBit) hotVersion_[k] = ~uint64_t{0};  // the class has no such hook: drop it next pass
  }
}

void Engine::runStarts() {
  for (int guard = 0; guard < 16 && !startQueue_.empty(); ++guard) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& h : queue) {
      Component* c = h.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      callHook(*c, &Component::onStart, "onStart");
    }
  }
}

// ---------------------------------------------------------------- lifecycle

void Engine::place(Entity& root) {
  forSubtree(root, [](Entity& e) { e.inScene_ = true; });
  if (root.activeInHierarchy()) activateTree(root);
  flushPendingKeeps();
}

void Engine::flushPendingKeeps() {
  if (pendingKeep_.empty()) return;
  auto pending = std::move(pendingKeep_);
  pendingKeep_.clear();
  for (auto& h : pending) {
    Entity* e = h.get();
    if (!e) continue;
    if (e->root()->inScene_) keepAcrossLoads(*e);
    else pendingKeep_.push_back(h);
  }
}

Entity* Engine::instantiateEmpty(const std::string& name, Scene* scene, Entity* parent) {
  if (!scene) scene = parent ? parent->scene() : (scenes_.empty() ? persistent_.get() : scenes_.back().get());
  Entity* e = scene->createEntity(name, parent);
  place(*e);
  return e;
}

void Engine::activateTree(Entity& e) {
  if (!e.activeInHierarchy()) return;
  for (size_t i = 0; i < e.components_.size(); ++i) {
    // A hook may deactivate or destroy the entity: then the rest waits (or never comes).
    if (!e.activeInHierarchy()) return;
    Component& c = *e.components_[i];
    if (c.destroyed_) continue;
    if (!c.created_) { c.created_ = true; callHook(c, &Component::onCreate, "onCreate"); }
    if (c.enabled_ && !c.live_ && !c.destroyed_ && e.activeInHierarchy()) enableComponent(c);
  }
  auto kids = e.children_;
  for (auto* ch : kids)
    if (ch->activeSelf_ && !ch->destroyed_) activateTree(*ch);
}

void Engine::deactivateTree(Entity& e) {
  for (size_t i = 0; i < e.components_.size(); ++i)
    if (e.components_[i]->live_) disableComponent(*e.components_[i]);
  auto kids = e.children_;
  for (auto* ch : kids) deactivateTree(*ch);
}

void Engine::enableComponent(Component& c) {
  if (c.live_) return;
  c.live_ = true;
  c.slot_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  ++liveVersion_;
  ++liveCount_;
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
  callHook(c, &Component::onEnable, "onEnable");
}

void Engine::disableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  if (c.slot_ >= 0 && c.slot_ < static_cast<int>(live_.size()) && live_[c.slot_] == &c) live_[c.slot_] = nullptr;
  c.slot_ = -1;
  liveDirty_ = true;
  ++liveVersion_;
  --liveCount_;
  routines_.stopOwnedBy(&c);
  callHook(c, &Component::onDisable, "onDisable");
}

void Engine::compactLive() {
  if (!liveDirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    if (!live_[r]) continue;
    live_[w] = live_[r];
    live_[w]->slot_ = static_cast<int>(w);
    ++w;
  }
  live_.resize(w);
  liveDirty_ = false;
  ++liveVersion_;
}

// ---------------------------------------------------------------- destruction

void Engine::markDestroyed(Entity& e) {
  Entity::structureChanged();
  forSubtree(e, [this](Entity& x) {
    x.destroyed_ = true;
    for (auto& c : x.components_) {
      c->destroyed_ = true;
      routines_.stopOwnedBy(c.get());
    }
  });
}

void Engine::destroy(Entity& e) {
  if (e.destroyed_) return;
  markDestroyed(e);
  if (auto self = e.weak_from_this().lock()) destroyQueue_.push_back(std::move(self));
}

void Engine::destroy(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  Entity::structureChanged();
  routines_.stopOwnedBy(&c);
  if (auto self = c.weak_from_this().lock()) destroyQueue_.push_back(std::move(self));
}

void Engine::finishDestruction(Entity& e) {
  std::vector<Entity*> order;
  forSubtree(e, [&](Entity& x) { order.push_back(&x); });
  for (auto* x : order)
    for (size_t i = 0; i < x->components_.size(); ++i)
      if (x->components_[i]->live_) disableComponent(*x->components_[i]);
  for (auto* x : order)
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component& c = *x->components_[i];
      if (c.created_) { c.created_ = false; callHook(c, &Component::onDestroy, "onDestroy"); }
    }
  if (e.parent_) { e.parent_->removeChild(&e); e.parent_ = nullptr; }
}

void Engine::finishDestruction(Component& c) {
  if (c.live_) disableComponent(c);
  if (c.created_) { c.created_ = false; callHook(c, &Component::onDestroy, "onDestroy"); }
  if (Entity* e = c.entity_) {
    auto& v = e->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == &c; }), v.end());
    e->componentsChanged();
  }
}

void Engine::drainDestroyQueue() {
  // onDestroy hooks may destroy more: loop until the queue stays empty.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& obj : queue) {
      if (auto* e = dynamic_cast<Entity*>(obj.get())) finishDestruction(*e);
      else if (auto* c = dynamic_cast<Component*>(obj.get())) finishDestruction(*c);
    }
    auto sweep = [](Scene& s) {
      std::erase_if(s.entities_, [](const std::shared_ptr<Entity>& e) { return e->destroyed_; });
    };
    for (auto& s : scenes_) sweep(*s);
    sweep(*persistent_);
  }
}

void Engine::safePoint() {
  inSafePoint_ = true;
  drainDestroyQueue();
  compactLive();
  processSceneOps();
  // Hooks run by the scene changes (onDestroy of an unloaded scene) may have asked for more.
  drainDestroyQueue();
  compactLive();
  // Nothing of an unloaded scene is referenced any more: free it now.
  graveyard_.clear();
  graveyardScenes_.clear();
  inSafePoint_ = false;
}

// ---------------------------------------------------------------- scenes

int Engine::buildIndexOf(const std::string& name) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(const std::string& name, LoadMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  sceneOps_.push_back({name, mode, false, op, 0});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::unloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  sceneOps_.push_back({name, LoadMode::Additive, true, op, 0});
  return op;
}

void Engine::processSceneOps() {
  // A load reads its data in the first safe point and opens the scene in the next one.
  auto ops = std::move(sceneOps_);
  sceneOps_.clear();
  std::vector<PendingScene> keep;
  for (auto& p : ops) {
    if (p.unload) {
      Scene* s = scene(p.name);
      if (s) unloadNow(*s);
      else { p.op->failed = true; log::warn("Cannot unload scene '{}': it is not open", p.name); }
      p.op->progress = 1;
      p.op->isDone = true;
      continue;
    }
    ++p.framesWaited;
    if (p.framesWaited == 1) {
      if (!source_ || !source_->hasScene(p.name)) {
        log::error("Scene '{}' does not exist in the content", p.name);
        p.op->failed = true;
        p.op->isDone = true;
        p.op->progress = 1;
        continue;
      }
      p.op->progress = 0.5f;
      keep.push_back(std::move(p));
      continue;
    }
    bool ok = buildScene(p.name, p.mode);
    p.op->failed = !ok;
    p.op->progress = 1;
    p.op->isDone = true;
  }
  for (auto& k : keep) sceneOps_.push_back(std::move(k));
}

bool Engine::loadSceneNow(const std::string& name, LoadMode mode) {
  g_current = this;
  if (!source_ || !source_->hasScene(name)) {
    log::error("Scene '{}' does not exist in the content", name);
    return false;
  }
  return buildScene(name, mode);
}

bool Engine::buildScene(const std::string& name, LoadMode mode) {
  if (mode == LoadMode::Single) {
    while (!scenes_.empty()) unloadNow(*scenes_.front());
  }
  auto scene = std::make_unique<Scene>(name, buildIndexOf(name));
  scene->engine_ = this;
  Scene& ref = *scene;
  scenes_.push_back(std::move(scene));
  if (!source_->build(name, ref)) {
    log::error("Scene '{}' failed to load", name);
    unloadNow(ref);
    return false;
  }
  ref.loaded_ = true;
  auto roots = ref.roots();
  for (auto* r : roots) forSubtree(*r, [](Entity& e) { e.inScene_ = true; });
  for (auto* r : roots)
    if (!r->destroyed_ && r->activeInHierarchy()) activateTree(*r);
  flushPendingKeeps();
  return true;
}

void Engine::unloadNow(Scene& s) {
  if (s.unloading_) return;  // asked again from one of its own hooks
  s.unloading_ = true;
  // Every root goes now, also those already waiting in the destruction queue (roots() skips those).
  std::vector<Entity*> roots;
  for (auto& e : s.entities_)
    if (!e->parent_) roots.push_back(e.get());
  for (auto* r : roots) markDestroyed(*r);
  for (auto* r : roots) finishDestruction(*r);
  for (size_t i = 0; i < modules_.size(); ++i) {
    try {
      modules_[i]->onSceneUnloaded(*this, s);
    } catch (const std::exception& ex) {
      log::error("Engine module failed on the unload of scene '{}': {}", s.name(), ex.what());
    } catch (...) {
      log::error("Engine module failed on the unload of scene '{}'", s.name());
    }
  }
  // The memory stays until the safe point: the hook that asked for the unload may belong to this
  // scene, and queued destructions may still point into it.
  for (auto& e : s.entities_) graveyard_.push_back(std::move(e));
  s.entities_.clear();
  s.loaded_ = false;
  if (&s == persistent_.get()) return;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const std::unique_ptr<Scene>& p) { return p.get() == &s; });
  if (it != scenes_.end()) {
    graveyardScenes_.push_back(std::move(*it));
    scenes_.erase(it);
  }
}

Scene& Engine::createScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name, buildIndexOf(name)));
  scenes_.back()->loaded_ = true;
  scenes_.back()->engine_ = this;
  return *scenes_.back();
}

SceneInfo Engine::sceneByName(const std::string& name) const {
  if (Scene* s = scene(name)) return {s->name(), s->buildIndex(), true};
  return {};
}

int Engine::sceneCount() const { return static_cast<int>(openScenes().size()); }

SceneInfo Engine::sceneAt(int index) const {
  auto open = openScenes();
  if (index < 0 || index >= static_cast<int>(open.size())) return {};
  return {open[index]->name(), open[index]->buildIndex(), true};
}

std::vector<Scene*> Engine::openScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_ && !s->unloading_) out.push_back(s.get());
  return out;
}

Scene* Engine::scene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name && s->loaded_ && !s->unloading_) return s.get();
  return nullptr;
}

void Engine::keepAcrossLoads(Entity& e) {
  Entity* root = e.root();
  if (!root->inScene_) {  // still being built: moved when it is placed
    pendingKeep_.emplace_back(&e);
    return;
  }
  Scene* from = root->scene_;
  if (!from || from == persistent_.get()) return;
  Scene::adopt(*persistent_, *root);
}

// ---------------------------------------------------------------- finding

void Engine::forEachEntity(const std::function<void(Entity&)>& fn) const {
  auto visit = [&](const Scene& s) {
    for (size_t i = 0; i < s.entities_.size(); ++i)
      if (!s.entities_[i]->destroyed_) fn(*s.entities_[i]);
  };
  for (auto& s : scenes_)
    if (!s->unloading_) visit(*s);
  visit(*persistent_);
}

bool Engine::isActiveInWorld(const Entity& e) { return e.inScene_ && e.activeInHierarchy(); }

Entity* Engine::findWithTag(const std::string& tag) const {
  Entity* found = nullptr;
  forEachEntity([&](Entity& e) {
    if (!found && e.tag() == tag && isActiveInWorld(e)) found = &e;
  });
  return found;
}

std::vector<Entity*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<Entity*> out;
  findAllWithTag(tag, out);
  return out;
}

void Engine::findAllWithTag(const std::string& tag, std::vector<Entity*>& out) const {
  // Asked every frame by the autoplayer: one plain pass over the scenes' entities, into its own list.
  out.clear();
  auto visit = [&](const Scene& s) {
    for (const auto& e : s.entities_)
      if (!e->destroyed_ && e->tag_ == tag && isActiveInWorld(*e)) out.push_back(e.get());
  };
  for (auto& s : scenes_)
    if (!s->unloading_) visit(*s);
  visit(*persistent_);
}

Entity* Engine::findByPath(const std::string& path) const {
  for (auto& s : scenes_)
    if (auto* e = s->find(path)) return e;
  return persistent_->find(path);
}

}  // namespace dl
