#pragma once
// Short guided sequences that explain one feature the first time the player meets it: dragging and
// launching with targets to reach, the controls with undo, enemies and the clock, boosters, the
// character shop, a general one-shot tutorial, and a pop-up for each power-up seen for the first
// time. Each remembers in a persisted flag that it has been seen; all talk through DialogController.
//
// The sequences move on alike: below the number of lines, show the next and call its doSomethingEvent;
// at the end, their done list, once (later taps find the sequence over).
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class BoolVariable;
class Camera2D;
class DialogController;
class DialogInformationScriptable;
class EventListener;
class EventObjectScriptable;
class EventScriptable;
class PlayerPrefIntVariable;
class PowerUpInfoScriptable;
class RectTransform;
class Vector3Variable;

// One step of a line sequence; returns false once the sequence is over (done already called).
bool advanceDialogSequence(const std::vector<DialogInformationScriptable*>& lines, int& position,
                           DialogController* dialog, const BoundEvent<>& done);

class BasicTutorialController : public Component {
 public:
  std::vector<DialogInformationScriptable*> dialogs;
  Handle<DialogController> dialogController;
  int currentStep = 0;
  BoundEvent<> OnTutorialDone_;
  PlayerPrefIntVariable* hasSeenTutorial = nullptr;
  bool startTutoOnAwake = false;
  BoundEvent<> StartTutorialEvent, OnTutorialAlreadySeen;

  void StartTutorial();
  void StepToNextDialog();
  bool isListening() const { return click_.active(); }

 protected:
  void onCreate() override;
  void onDestroy() override { click_.reset(); }

 private:
  Subscription click_;  // StepToNextDialog on the dialog's taps, released when the tutorial ends
  bool finished_ = false;
};

class MovementTutorialController : public Component {
 public:
  std::vector<DialogInformationScriptable*> dialogs;
  Handle<DialogController> dialogController;
  int currentStep = 0;
  BoolVariable* isMovementTutorial = nullptr;
  float checkSize = 3;
  std::vector<std::string> targetMask;  // layer names; empty: every layer
  std::vector<Handle<Entity>> targets;
  BoundEvent<> OnMovementTutorialDone, LaunchMovement;
  EventObjectScriptable* OnToggleUI = nullptr;

  void GoToNextDialog();
  void FreezeMovement();
  void OnDone() { OnMovementTutorialDone.invoke(); }
  void SetTarget(int index);
  void OnShowUndo();
  void OnMovementDone();

 protected:
  void onStart() override;
  void onDisable() override;
};

class ControlsTutorial : public Component {
 public:
  std::vector<DialogInformationScriptable*> dialogs;
  Handle<DialogController> dialogController;
  int currentStep = 0;
  BoundEvent<> OnMovementTutorialDone;
  BoolVariable* isMovementTutorial = nullptr;
  Vector3Variable* controlTutorialPositions = nullptr;
  std::vector<Handle<Entity>> targets;
  Handle<EventListener> OnUndo;  // acted on for the first undo only

  void GoToNextDialog();
  void SetTarget(int index);
  void RemoveTarget(int index);

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override { undoOnce_.reset(); }

 private:
  Subscription undoOnce_;
};

class EnemiesTutorial : public Component {
 public:
  std::vector<DialogInformationScriptable*> dialogs;
  Handle<DialogController> dialogController;
  int currentStep = 0;
  BoundEvent<> OnEnemiesTutorialDone;
  PlayerPrefIntVariable* hasSeenTutorial = nullptr;  // not read

  void GoToNextDialog();

 protected:
  void onCreate() override;
  void onEnable() override;
};

class BoosterTutorialController : public Component {
 public:
  Handle<DialogController> dialog;
  std::vector<DialogInformationScriptable*> dialogLines;
  int dialogCounter = 0;
  bool hasUsedBoosterTutoShown = false;
  bool hasShownStory = false;
  EventScriptable* OnStoryDone = nullptr;
  std::vector<PowerUpInfoScriptable*> powerUps;
  BoolVariable* canSpawnPickup = nullptr;
  PlayerPrefIntVariable* hasSeenTutorial = nullptr;
  int showStoryCounter = 2;

  void ShowStory();
  void ShowDialog(int step);
  void OnDoneUsingBooster();
  void OnDoneMovement();
  void HideDialog();
  void ClickedOnBooster();

 protected:
  void onCreate() override;

 private:
  void showLine(int index);
};

class CharacterShopTutorialController : public Component {
 public:
  Handle<DialogController> dialog;
  DialogInformationScriptable* dialogInfo = nullptr;
  PlayerPrefIntVariable* hasSeenShopTutorial = nullptr;

 protected:
  void onCreate() override;
};

// A saved flag's check for scene data: OnMatch when it holds `value`, OnOtherwise when not.
class TutorialGate : public Component {
 public:
  PlayerPrefIntVariable* flag = nullptr;
  int value = 1;
  BoundEvent<> OnMatch, OnOtherwise;
  void Check();
};

// Spawns one pick-up of each kind at its spawn point.
class SpawnPickUpsForTutorial : public Component {
 public:
  std::vector<PowerUpInfoScriptable*> pickups;
  std::vector<Handle<Entity>> spawnPoints;
  void SpawnPickups();
};

// A place the creature must reach and stay in: after timeToStayInside seconds inside, OnInsideTarget
// every frame while it stays. Its pulse runs twice as fast while the creature is in.
class TargetController : public Component {
 public:
  float timeToStayInside = 1;
  float timer = 0;
  BoundEvent<> OnInsideTarget;
  Handle<Entity> animator;  // the pulsing ring (its scale), may be absent
  bool isInside = false;
  float radius = 0.6f;       // how near the creature's centre counts as inside (the trigger's radius when present)
  float animationSpeed = 1;  // the pulse's "Speed"

  void Enter();
  void Leave();

 protected:
  void onCreate() override;
  void update() override;
  void onTriggerEnter(const ContactInfo& info) override;

 private:
  float phase_ = 0;
  Vec3 baseScale_{1, 1, 1};
};

}  // namespace dl
