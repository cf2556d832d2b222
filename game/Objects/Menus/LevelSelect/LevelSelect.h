#pragma once
// The main menu's level select: pages through the worlds with a slide, shows the page's icon, name,
// description and lock state (with the missions it needs), marks the page on a row of dots, and makes
// each page the selected world. Play starts the selected world when it is unlocked.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace dl {

class AnimationSettings;
class Asset;
class ColorTween;
class CreatureHolder;
class FadeGroup;
class SingleAnimationHandler;
class CreatureInformation;
class LocalizedFormattedTextFiller;
class PlayerPrefIntVariable;
class RandomizeTextEffectController;
class SelectedTween;

class LevelSelectTween : public Component {
 public:
  Handle<Entity> fadeOutPositionTransform;
  float fadeOutTime = 1;
  Handle<Entity> fadeInPositionTransform;
  float fadeInTime = 1;
  static constexpr const char* kTweenId = "LevelSelectTween";

  void SlideNextLevelScreen(std::function<void()> midwayCallback) { slide(+1, std::move(midwayCallback)); }
  void SlidePrevLevelScreen(std::function<void()> midwayCallback) { slide(-1, std::move(midwayCallback)); }

 protected:
  void onDestroy() override;

 private:
  void slide(int direction, std::function<void()> midway);
};

class LevelSelectDotsController : public Component {
 public:
  TemplateRef dotPrefab;
  CreatureHolder* creatures = nullptr;
  Handle<Entity> dotsParent;  // this entity when not given
  std::vector<Handle<SelectedTween>> dots;
  std::vector<Handle<ColorTween>> dotsColor;
  int lastSelectedDot = 0;

  void SelectDot(int value);

 protected:
  void onCreate() override;
};

// On a world's icon: one marker per mission (up to four), each idling in the look of its mission's
// state: to do, completed with the reward to claim, claimed.
class MapIconsUpdate : public Component {
 public:
  std::vector<Handle<SingleAnimationHandler>> mapIcons;  // the markers among the children when not given
  AnimationSettings* toDoSprite = nullptr;
  AnimationSettings* toClaimSprite = nullptr;
  AnimationSettings* claimedSprite = nullptr;
  static constexpr int kSlots = 4;

  void UpdateMapIcons(const std::vector<Asset*>& missions);

 protected:
  void onCreate() override { collect(); }

 private:
  void collect();
};

class LevelSelectController : public Component {
 public:
  int currentLevelIndex = 0;
  CreatureHolder* creatures = nullptr;
  Handle<Entity> isLockedObject;
  Handle<Label> requiredMissions;
  PlayerPrefIntVariable* numberOfMissionsCompleted = nullptr;
  Handle<Entity> creatureIconParent;
  Handle<RandomizeTextEffectController> creatureName;
  Handle<Entity> missions;  // the mission slots; absent until worlds have missions
  Handle<Label> description;
  Handle<FadeGroup> missionTimeLeftGroup;  // a world whose missions change weekly: the days until they do
  Handle<LocalizedFormattedTextFiller> missionLeftText;
  Handle<LevelSelectTween> levelSelectTween;
  Handle<LevelSelectDotsController> dotsController;
  Handle<Button> playButton;  // offered only on an unlocked page
  Handle<MapIconsUpdate> slotMarkers;  // the mission slots' state markers
  Handle<FadeGroup> iconFade;  // a locked world's icon shows dimmed
  float lockedIconAlpha = 0.3f;
  BoundEvent<> OnPlay;  // the selected world is unlocked: start its scene (scene data binds the loader)
  bool isMoving = false;

  void Right() { step(+1); }
  void Left() { step(-1); }
  void UpdateImage() { UpdateSelectedLevelInformation(); }
  void UpdateSelectedLevelInformation();
  void LoadLastUnlockedLevel();
  void DebugUnlockAllLevels();
  // Starts the selected world's scene through the fade; a locked world does not start.
  void PlaySelected();
  CreatureInformation* currentCreature() const;
  // Days until the next Monday counted from a weekday (0 = Sunday): 7 on a Monday, 1 on a Sunday.
  static int DaysUntilNextMonday(int weekday);

 protected:
  void onCreate() override;
  void onDestroy() override { subs_.clear(); creatureSub_.reset(); missionSubs_.clear(); }

 private:
  void step(int delta);
  void refreshMapIcons();
  SubscriptionBag subs_;
  Subscription creatureSub_;
  SubscriptionBag missionSubs_;  // the page's missions: a completion or a claim relooks their markers
  Handle<MapIconsUpdate> mapIcons_;
};

}  // namespace dl
