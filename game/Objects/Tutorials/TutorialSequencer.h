#pragma once
// The scripted tutorial level: TutorialController walks a designer-made list of steps (a message at an
// anchor waiting for a tap, a wait, a numbered tutorial event, revealing one element of the round's
// interface, switching an entity on or off). UITutorialShower owns the interface elements a tutorial
// reveals one by one. Around them: a patrolling dummy enemy, a row of story panels, and small
// components that hide things while the tutorial is played or announce a fake kill.
#include <any>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"
#include "game/Objects/Tutorials/TutorialTypes.h"

namespace dl {

class BoolVariable;
class Button;
class DeathController;
class EventObjectScriptable;
class FloatVariable;
class GameStateVariable;
class Label;
class PlayerPrefIntVariable;
class PlayerStepProgrammerController;
class Rigidbody2D;

class UITutorialShower : public Component {
 public:
  Handle<Entity> staminaBar, undoButton, livesBar, enemiesToKill, timerButton, boosts, pauseButton;
  std::vector<Handle<Entity>> everythingElse;
  EventObjectScriptable* OnCanMove = nullptr;
  EventObjectScriptable* OnCanUndo = nullptr;

  // The scene's shared one (the first created), or nullptr.
  static UITutorialShower* instance();

  void ShowLivesBar();
  void ShowStaminaBar();
  void ShowEnemiesToKillAndScoresText();
  void ShowPauseButton();
  void ShowTimer();
  void ShowUndoButton();
  void ShowStartButton();
  void ShowBoosts();
  void ShowEverything();
  void HideEverything();
  void Show(eUIElement element);

 protected:
  void onCreate() override;

 private:
  static void show(const Handle<Entity>& e, bool on);
  bool shared_ = false;
};

class TutorialController : public Component {
 public:
  BoolVariable* isUserActive = nullptr;
  Handle<Entity> backgroundPanel, textArea;
  Handle<Label> textMesh;  // found in textArea when created
  Handle<DeathController> enemy;
  std::vector<TutorialTextInformation> texts;
  std::vector<Handle<Entity>> messagePositions;
  int currentTutorialPosition = 0;
  int currentEventId = -1;
  Handle<UITutorialShower> uiTutorialShower;
  BoundEvent<> OnTutoDone;
  PlayerPrefIntVariable* hasPlayedTutorial = nullptr;
  Handle<PlayerStepProgrammerController> stepMover;
  BoolVariable* HasLevelStarted = nullptr;
  BoundEvent<> OnNextMessage;

  void NextMessage();
  void OnTutorialEvent(int eventId);
  void MoveToAttackingInfo();
  bool isWaiting() const { return waiting_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void showMessage();
  void hideMessage();
  void setText();
  void step();
  Routine waitThenNext(float seconds);
  Subscription enemyDeath_;
  bool waiting_ = false;   // a Wait step is counting down
  bool tookInput_ = false;  // a message holds the finger: given back when the scene goes
};

// A row of story panels: exactly one shows; a retried tutorial opens on the last.
class TutorialElementsController : public Component {
 public:
  int currentStep = 0;
  std::vector<Handle<Entity>> storyElements;
  BoolVariable* wasRetry = nullptr;
  void StepToNextElement();

 protected:
  void onStart() override;

 private:
  void showOnly(int index);
};

// The tutorial's dummy enemy: patrols its points, slowed like every enemy by the world speed ratio.
class TutorialEnemyController : public EnemyMovementController {
 public:
  GameStateVariable* gameState = nullptr;  // not read
  Handle<Rigidbody2D> rb;
  float speed = 0.1f;
  float rotationSpeed = 0.1f;
  FloatVariable* planningMovementSpeedMultiplier = nullptr;
  Handle<DeathController> deathController;
  std::vector<Handle<Entity>> patrolPoints;
  int currentPatrolPoint = 0;
  float minDis = 0.2f;

  void SetDirection(Vec3 newDirection) override { direction = newDirection; }
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3) override {}
  void OnDeath() {}

 protected:
  void onCreate() override { Setup(); }
  void update() override { MoveUpdate(); }
};

// Fires OnAllKilled once, when the last of its enemies has died (dead ones may be gone already).
class TutorialKillGoal : public Component {
 public:
  std::vector<Handle<DeathController>> enemies;
  BoundEvent<> OnAllKilled;
  bool done = false;
  int killed() const;

 protected:
  void onEnable() override;
  void onDisable() override { deaths_.clear(); }

 private:
  void heard(size_t index);
  std::vector<bool> dead_;
  SubscriptionBag deaths_;
};

class TutorialExitButton : public Component {
 public:
  BoolVariable* isPlayingTutorial = nullptr;
  Handle<Entity> exitButton;

 protected:
  void onStart() override;
};

class IsTutorialDeactivator : public Component {
 public:
  BoolVariable* isPlayingTutorial = nullptr;

 protected:
  void onCreate() override;
};

class OnTutorialDone : public Component {
 public:
  EventObjectScriptable* OnEnemyKilled = nullptr;

 protected:
  void onEnable() override;
};

}  // namespace dl
