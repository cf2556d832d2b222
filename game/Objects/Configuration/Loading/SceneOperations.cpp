#include "game/Objects/Configuration/Loading/SceneOperations.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

static const char* kNoName = "Please set a valid name string variable";

// ------------------------------------------------------------------ LoadScene

void LoadScene::LoadSceneCallback(StringVariable* name) {
  if (!name) {
    log::warn("{}", kNoName);
    return;
  }
  engine().loadSceneAsync(name->value, LoadMode::Single);
}

void LoadScene::LoadSceneWithFadeCallback(StringVariable* name) {
  if (!name) {
    log::warn("{}", kNoName);
    return;
  }
  if (newSceneToLoad) newSceneToLoad->SetValue(name->value);
  if (!loadSceneEffectName) {
    log::warn("{}", kNoName);
    return;
  }
  if (!engine().sceneByName(loadSceneEffectName->value).valid()) {
    startFade();
    return;
  }
  // The open fade brought this scene in and is sliding away: a press now is kept and starts the next
  // fade once that one is gone (the new name alone would never be read again).
  bool fadeLeaving = false;
  for (FadeHandler* h : engine().findComponents<FadeHandler>()) fadeLeaving = fadeLeaving || h->hasSwapped();
  if (fadeLeaving && !pending_) {
    pending_ = true;
    startRoutine(fadeWhenFree());
  }
}

Routine LoadScene::fadeWhenFree() {
  while (loadSceneEffectName && engine().sceneByName(loadSceneEffectName->value).valid()) co_await NextFrame{};
  pending_ = false;
  if (loadSceneEffectName) startFade();
}

void LoadScene::startFade() {
  askedFadeTime_ = fadeTime;
  engine().loadSceneAsync(loadSceneEffectName->value, LoadMode::Additive);
}

float LoadScene::takeFadeTime() { return std::exchange(askedFadeTime_, 0.0f); }

// ------------------------------------------------------------------ AddScene

void AddScene::AddSceneCallback(StringVariable* name) {
  if (!name) {
    log::warn("{}", kNoName);
    return;
  }
  if (engine().sceneByName(name->value).valid()) return;  // already open: keep the previous handle
  loadProgress = engine().loadSceneAsync(name->value, LoadMode::Additive);
}

// ------------------------------------------------------------------ UnloadSceneCallback

void UnloadSceneCallback::UnloadScene(StringVariable* sceneName) {
  if (!sceneName || sceneName->value.empty() || !engine().sceneByName(sceneName->value).valid()) {
    log::warn("Could not unload a scene on object {}", entityName());
    return;
  }
  engine().unloadSceneAsync(sceneName->value);
}

void UnloadSceneCallback::UnloadSceneByName(const std::string& sceneName) {
  // The plain-text form wraps the name in a new shared string value, as the asset form expects.
  auto wrapper = std::make_shared<StringVariable>();
  wrapper->value = sceneName;
  UnloadScene(wrapper.get());
}

// ------------------------------------------------------------------ FadeHandler

void FadeHandler::onCreate() {
  addScene = getComponent<AddScene>();
  unloadScene = getComponent<UnloadSceneCallback>();
  // A switch that asked for a quick cover times it, and its new scene comes as soon as the old ones
  // are gone, without the settling pause.
  float asked = 0;
  for (LoadScene* l : engine().findComponents<LoadScene>()) asked = std::max(asked, l->takeFadeTime());
  quick_ = asked > 0;
  if (FadeScreenTween* c = cover.get(); quick_ && c) c->totalFadeTime = asked;
  // The scene to load may be open already (a retry): it goes with the others once the cover hides
  // them, not now, so nothing vanishes before the screen is covered.
  activeScenes.clear();
  std::string self = fadeSceneToUnload ? fadeSceneToUnload->value : std::string();
  for (auto* s : engine().openScenes()) activeScenes.push_back(s->name() == self ? std::string() : s->name());
}

void FadeHandler::HandleEvent(const std::string& eventName) {
  std::string upper = eventName;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (upper == "FADEHALFWAY") {
    startRoutine(swap());
  } else if (upper == "FADEDONE") {
    if (unloadScene && fadeSceneToUnload) unloadScene->UnloadScene(fadeSceneToUnload);
  }
}

Routine FadeHandler::swap() {
  for (auto& name : activeScenes) {
    if (name.empty()) continue;
    if (engine().sceneByName(name).valid()) engine().unloadSceneAsync(name);
  }
  if (!quick_) co_await WaitSeconds{0.3f};
  if (!addScene || !sceneToLoad) {
    log::warn("The fade-over scene on {} has nothing to load", entityName());
    co_return;
  }
  // A scene being reloaded must be gone before it can be added again.
  for (int frames = 0; engine().sceneByName(sceneToLoad->value).valid() && frames < 600; ++frames) co_await NextFrame{};
  swapped_ = true;
  addScene->AddSceneCallback(sceneToLoad);
  while (!addScene->IsSceneAddDone()) co_await EndOfFrame{};
  OnDoneLoadingScenes.invoke();
}

// ------------------------------------------------------------------ SplashScreenLevelLoad

void SplashScreenLevelLoad::LoadLevel() {
  if (hasPlayedOnce && hasPlayedOnce->LatestValue() == 1) {
    OnHasPlayedTutorial.invoke();
    return;
  }
  if (tutorialCreature) {
    if (auto* selector = CreatureSelectorHandler::instance()) selector->SetSelectedCreature(tutorialCreature->ID);
    else log::warn("No creature selector is open to select the tutorial world");
  }
  OnTutorialEvent.invoke();
}

DL_REGISTER_TYPE(LoadScene, Component) {
  t.field("loadSceneEffectName", &LoadScene::loadSceneEffectName);
  t.field("newSceneToLoad", &LoadScene::newSceneToLoad);
  t.field("fadeTime", &LoadScene::fadeTime);
  t.method("LoadSceneCallback", &LoadScene::LoadSceneCallback);
  t.method("LoadSceneWithFadeCallback", &LoadScene::LoadSceneWithFadeCallback);
}
DL_REGISTER_TYPE(AddScene, Component) { t.method("AddSceneCallback", &AddScene::AddSceneCallback); }
DL_REGISTER_TYPE(UnloadSceneCallback, Component) {
  t.method("UnloadScene", &UnloadSceneCallback::UnloadScene);
  t.method("UnloadSceneByName", &UnloadSceneCallback::UnloadSceneByName);
}
DL_REGISTER_TYPE(FadeHandler, Component) {
  t.field("sceneToLoad", &FadeHandler::sceneToLoad);
  t.field("fadeSceneToUnload", &FadeHandler::fadeSceneToUnload);
  t.field("OnDoneLoadingScenes", &FadeHandler::OnDoneLoadingScenes);
  t.field("cover", &FadeHandler::cover);
  t.method("HandleEvent", &FadeHandler::HandleEvent);
}
DL_REGISTER_TYPE(SplashScreenLevelLoad, Component) {
  t.field("OnHasPlayedTutorial", &SplashScreenLevelLoad::OnHasPlayedTutorial);
  t.field("OnTutorialEvent", &SplashScreenLevelLoad::OnTutorialEvent);
  t.field("hasPlayedOnce", &SplashScreenLevelLoad::hasPlayedOnce);
  t.field("tutorialCreature", &SplashScreenLevelLoad::tutorialCreature);
  t.method("LoadLevel", &SplashScreenLevelLoad::LoadLevel);
}

}  // namespace dl
