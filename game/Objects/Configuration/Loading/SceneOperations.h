#pragma once
// Scene operations bound from scene data: replace the open scenes, add one, remove one, the swap
// through the fade-over scene, and the splash decision between the first-time tutorial and the menu.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/data/BoundEvent.h"
#include "game/HelperScripts/Presentation/UiTweens.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/StringVariable.h"

namespace dl {

class CreatureInformation;

class LoadScene : public Component {
 public:
  StringVariable* loadSceneEffectName = nullptr;  // the fade-over scene's name
  StringVariable* newSceneToLoad = nullptr;       // read by the fade-over scene as its sceneToLoad
  // The cover's whole time for the fades this component starts; 0 keeps the cover's own.
  float fadeTime = 0;

  void LoadSceneCallback(StringVariable* name);
  void LoadSceneWithFadeCallback(StringVariable* name);
  // The fade time this component asked of the fade it started last, once (0 when none is waiting).
  float takeFadeTime();

 private:
  Routine fadeWhenFree();
  void startFade();
  bool pending_ = false;
  float askedFadeTime_ = 0;
};

class AddScene : public Component {
 public:
  std::shared_ptr<AsyncOperation> loadProgress;

  void AddSceneCallback(StringVariable* name);
  float SceneAddProgress() const { return loadProgress ? loadProgress->progress : 0.0f; }
  bool IsSceneAddDone() const { return loadProgress && loadProgress->isDone; }
};

class UnloadSceneCallback : public Component {
 public:
  void UnloadScene(StringVariable* sceneName);
  void UnloadSceneByName(const std::string& sceneName);
};

class FadeHandler : public Component {
 public:
  AddScene* addScene = nullptr;
  UnloadSceneCallback* unloadScene = nullptr;
  StringVariable* sceneToLoad = nullptr;
  StringVariable* fadeSceneToUnload = nullptr;
  std::vector<std::string> activeScenes;
  BoundEvent<> OnDoneLoadingScenes;
  Handle<FadeScreenTween> cover;  // timed by the switch that asked for a quick fade

  void HandleEvent(const std::string& eventName);
  // True once the swap has started adding the new scene: the fade is on its way out.
  bool hasSwapped() const { return swapped_; }

 protected:
  void onCreate() override;

 private:
  Routine swap();
  bool swapped_ = false;
  bool quick_ = false;
};

class SplashScreenLevelLoad : public Component {
 public:
  BoundEvent<> OnHasPlayedTutorial;
  BoundEvent<> OnTutorialEvent;
  PlayerPrefIntVariable* hasPlayedOnce = nullptr;
  CreatureInformation* tutorialCreature = nullptr;

  void LoadLevel();
};

}  // namespace dl
