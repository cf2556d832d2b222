/*
 * Plays a tutorial from a list of steps, together with the small components around it. NextMessage
 * drives it: it moves the position on by one, acts on the step found there, then either stops
 * (text, wait, event) or carries on to the next (show, activate). The end of a wait, an event with
 * the awaited number or a call from outside brings control back to it. Text steps switch user
 * input off through a shared flag, and the other kinds switch it on again. Interface elements go
 * through one shared shower, hidden at the start and revealed by steps. Story panels, a patrolling
 * enemy and a kill goal work on their own.
 */
#include "game/Objects/Tutorials/TutorialSequencer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

DL_ENUM(eTutorialStep, "Text", "Wait", "Event", "Show", "Activate");
DL_ENUM(eUIElement, "Lives", "Undo", "Stamina", "Enemies", "Start", "Timer", "Everything");

// ------------------------------------------------------------------ UITutorialShower

UITutorialShower* UITutorialShower::instance() {
  // Looks through the live components on each call, so no pointer is kept from one scene to the
  // next. The result is null without an engine or before a shower has claimed shared_, so callers
  // test it.
  Engine* e = Engine::currentOrNull();
  if (!e) return nullptr;
  for (UITutorialShower* s : e->findComponents<UITutorialShower>(true))
    if (s->shared_) return s;
  return nullptr;
}

// The first shower created claims the shared role; a later one finds it through instance() and
// destroys itself without setting shared_.
void UITutorialShower::onCreate() {
  if (UITutorialShower* other = instance(); other && other != this) {
    destroy();
    return;
  }
  shared_ = true;
}

// An element that is unassigned or already destroyed is passed over, so a scene need not fill
// every slot.
void UITutorialShower::show(const Handle<Entity>& e, bool on) {
  if (Entity* x = e.get()) x->setActive(on);
}

void UITutorialShower::ShowLivesBar() { show(livesBar, true); }
void UITutorialShower::ShowStaminaBar() { show(staminaBar, true); }
void UITutorialShower::ShowEnemiesToKillAndScoresText() { show(enemiesToKill, true); }
void UITutorialShower::ShowPauseButton() { show(pauseButton, true); }
void UITutorialShower::ShowTimer() { show(timerButton, true); }
void UITutorialShower::ShowBoosts() { show(boosts, true); }
void UITutorialShower::ShowUndoButton() {
  show(undoButton, true);
  // The payload is a bool inside std::any, so a listener has to cast it to exactly that type.
  if (OnCanUndo) OnCanUndo->Call(std::any{true});
}
// Reveals no entity: this step only tells the listeners of OnCanMove that moving is allowed.
void UITutorialShower::ShowStartButton() {
  if (OnCanMove) OnCanMove->Call(std::any{true});
}

// Only switches entities on. OnCanUndo and OnCanMove are not called here, unlike in the Undo and
// Start cases of Show.
void UITutorialShower::ShowEverything() {
  for (auto* h : {&staminaBar, &undoButton, &livesBar, &enemiesToKill, &timerButton, &boosts, &pauseButton}) show(*h, true);
  for (auto& e : everythingElse) show(e, true);
}

void UITutorialShower::HideEverything() {
  for (auto* h : {&staminaBar, &undoButton, &livesBar, &enemiesToKill, &timerButton, &boosts, &pauseButton}) show(*h, false);
  for (auto& e : everythingElse) show(e, false);
}

void UITutorialShower::Show(eUIElement element) {
  switch (element) {
    case eUIElement::Lives: ShowLivesBar(); break;
    case eUIElement::Undo: ShowUndoButton(); break;
    case eUIElement::Stamina: ShowStaminaBar(); break;
    case eUIElement::Enemies: ShowEnemiesToKillAndScoresText(); break;
    case eUIElement::Start: ShowStartButton(); break;
    case eUIElement::Timer: ShowTimer(); break;
    case eUIElement::Everything: ShowEverything(); break;
  }
}

// ------------------------------------------------------------------ TutorialController

void TutorialController::onCreate() {
  if (!stepMover.get()) stepMover.reset(engine().findComponent<PlayerStepProgrammerController>(true));
  if (!textMesh.get())
    if (Entity* a = textArea.get()) textMesh.reset(a->getComponentInChildren<Label>(true));
  // The tutorial counts as played as soon as it loads.
  if (hasPlayedTutorial) hasPlayedTutorial->SetValue(1);
  // The enemy stays switched off until MoveToAttackingInfo brings it in.
  if (DeathController* d = enemy.get()) d->entity().setActive(false);
}

void TutorialController::onEnable() {
  if (DeathController* d = enemy.get()) {
    // Made on each enable and dropped in onDisable, so switching the component off and on leaves
    // one listener, not two.
    enemyDeath_ = d->OnDieCallbacks.add([this] { OnTutoDone.invoke(); }, this, 0, lifetime());
  }
  // NextMessage advances before it acts, so the step at the starting index has to be shown here.
  // With a start at 0, the first call to NextMessage already acts on step 1.
  if (currentTutorialPosition >= 0 && currentTutorialPosition < static_cast<int>(texts.size()) &&
      texts[static_cast<size_t>(currentTutorialPosition)].tutorialStep == eTutorialStep::Text) {
    showMessage();
    setText();
  }
}

void TutorialController::onStart() {
  if (!uiTutorialShower.get()) uiTutorialShower.reset(UITutorialShower::instance());
  if (UITutorialShower* s = uiTutorialShower.get()) s->HideEverything();
  else log::error("Could not find the UITutorial show script");
}

void TutorialController::onDisable() { enemyDeath_.reset(); }

void TutorialController::onDestroy() {
  // The flag outlives the scene: a message still up must not keep the finger off in the next one.
  if (tookInput_ && isUserActive) isUserActive->SetValue(true);
  tookInput_ = false;
}

// Switches input off and notes that in tookInput_, so that onDestroy can give it back if the scene
// ends under an open message. The background panel follows the current step and is hidden when the
// position is out of range.
void TutorialController::showMessage() {
  if (isUserActive) isUserActive->SetValue(false);
  tookInput_ = true;
  log::info("Deactive user");
  if (Entity* a = textArea.get()) a->setActive(true);
  bool panel = currentTutorialPosition >= 0 && currentTutorialPosition < static_cast<int>(texts.size()) &&
               texts[static_cast<size_t>(currentTutorialPosition)].showBackgroundPanel;
  if (Entity* b = backgroundPanel.get()) b->setActive(panel);
}

// Also runs for steps that follow no message, so input is switched on here whoever switched it
// off.
void TutorialController::hideMessage() {
  if (isUserActive) isUserActive->SetValue(true);
  tookInput_ = false;
  log::info("Active user");
  if (Entity* a = textArea.get()) a->setActive(false);
  if (Entity* b = backgroundPanel.get()) b->setActive(false);
}

void TutorialController::setText() {
  if (currentTutorialPosition < 0 || currentTutorialPosition >= static_cast<int>(texts.size())) return;
  const TutorialTextInformation& s = texts[static_cast<size_t>(currentTutorialPosition)];
  if (Label* l = textMesh.get()) {
    // A step's text is a localization key when the tables know it, else shown as written.
    Localization& loc = localization(engine());
    l->SetText(loc.hasKey(s.text) ? loc.text(s.text) : s.text);
  }
  Entity* a = textArea.get();
  // A step without a valid anchor index still gets its text, but the text area stays where the
  // previous step left it.
  if (!a || s.positionIndex < 0 || s.positionIndex >= static_cast<int>(messagePositions.size())) return;
  if (Entity* anchor = messagePositions[static_cast<size_t>(s.positionIndex)].get()) {
    // The offset is read before the change of parent and written back after it, so the text sits
    // the same way under each anchor: an offset of (0, 20) is (0, 20) under the new one too.
    Vec3 local = a->localPosition();
    a->setParent(anchor, false);
    a->setLocalPosition(local);
  }
}

void TutorialController::NextMessage() {
  const int count = static_cast<int>(texts.size());
  // Show and Activate steps take no time, so the loop runs on through them. With the steps Text,
  // Show, Activate, Text and the position at 0, one call handles 1 and 2 and stops at 3.
  while (true) {
    if (HasLevelStarted && !HasLevelStarted->value) return;  // not during the start-up countdown
    if (waiting_) return;                                     // a Wait step moves on by itself
    // Keeps the position from growing after the end: with 4 steps, the call made at 3 moves it to
    // 4, and later calls return here.
    if (currentTutorialPosition >= count) return;
    if (++currentTutorialPosition >= count) return;  // the sequence is over
    // Fires when the position has already moved but before the step acts, so a listener sees the
    // new index and the old screen.
    OnNextMessage.invoke();
    const TutorialTextInformation& s = texts[static_cast<size_t>(currentTutorialPosition)];
    switch (s.tutorialStep) {
      case eTutorialStep::Text:
        showMessage();
        setText();
        return;
      case eTutorialStep::Wait:
        hideMessage();
        // Set before the routine starts, since the routine is what clears it. Until then the check
        // at the top of the loop turns away calls to NextMessage.
        waiting_ = true;
        startRoutine(waitThenNext(s.waitTime));
        return;
      case eTutorialStep::Event:
        hideMessage();
        currentEventId = s.eventId;
        return;
      case eTutorialStep::Show:
        hideMessage();
        if (!uiTutorialShower.get()) uiTutorialShower.reset(UITutorialShower::instance());
        if (UITutorialShower* u = uiTutorialShower.get()) u->Show(s.elementToShow);
        break;
      case eTutorialStep::Activate:
        hideMessage();
        // A toggle, not a plain switch-on: naming the same entity in two steps shows it and later
        // hides it, or the reverse.
        if (Entity* x = s.activationObject.get()) x->setActive(!x->activeSelf());
        break;
    }
  }
}

Routine TutorialController::waitThenNext(float seconds) {
  co_await WaitSeconds{seconds};
  // Has to be cleared before the call, because NextMessage returns at once while waiting_ is true.
  waiting_ = false;
  NextMessage();
}

void TutorialController::OnTutorialEvent(int eventId) {
  if (eventId != currentEventId) return;
  // The step that waited for this number is done: the same happening again must not skip the next.
  currentEventId = -1;
  // Comes after the reset because the next step may be an Event step that stores its own number;
  // resetting afterwards would erase it.
  NextMessage();
}

void TutorialController::MoveToAttackingInfo() {
  if (DeathController* d = enemy.get()) d->entity().setActive(true);
}

// ------------------------------------------------------------------ TutorialElementsController

void TutorialElementsController::onStart() {
  // With 4 panels a retry opens index 3. The check for an empty list keeps the index from becoming
  // -1.
  if (wasRetry && wasRetry->value && !storyElements.empty()) currentStep = static_cast<int>(storyElements.size()) - 1;
  showOnly(currentStep);
}

// Sets each panel on or off, so panels the scene left on are hidden as well. An index outside the
// list hides them all.
void TutorialElementsController::showOnly(int index) {
  for (size_t i = 0; i < storyElements.size(); ++i)
    if (Entity* e = storyElements[i].get()) e->setActive(static_cast<int>(i) == index);
}

void TutorialElementsController::StepToNextElement() {
  // Stays on the last panel instead of wrapping round: with 3 panels, a call at index 2 changes
  // nothing.
  if (currentStep + 1 >= static_cast<int>(storyElements.size())) return;
  ++currentStep;
  showOnly(currentStep);
}

// ------------------------------------------------------------------ TutorialEnemyController

void TutorialEnemyController::Setup() {
  // Faces the first point at once, so the patrol does not begin with a slow turn; MoveUpdate turns
  // only gradually.
  if (!patrolPoints.empty())
    if (Entity* p = patrolPoints.front().get()) {
      Vec3 d = p->position() - entity().position();
      entity().setRotation(headingDegrees(d));
    }
  if (!deathController.get()) deathController.reset(getComponent<DeathController>());
  if (!rb.get()) rb.reset(getComponent<Rigidbody2D>());
}

// Steps along the entity's own right axis, not straight at the point, and turns that axis towards
// the point a little each frame. The path therefore bends towards a new point instead of snapping
// to it.
void TutorialEnemyController::MoveUpdate() {
  if (patrolPoints.empty()) return;
  // currentPatrolPoint can be set from scene data, so it is brought into range before it is used
  // as an index.
  currentPatrolPoint = std::clamp(currentPatrolPoint, 0, static_cast<int>(patrolPoints.size()) - 1);
  Entity* target = patrolPoints[static_cast<size_t>(currentPatrolPoint)].get();
  if (!target) return;
  Vec3 pos = entity().position();
  if ((target->position() - pos).xy().length() < minDis) {
    // The remainder closes the patrol into a loop: with 3 points, index 2 goes to (2 + 1) % 3 = 0.
    currentPatrolPoint = (currentPatrolPoint + 1) % static_cast<int>(patrolPoints.size());
    if (Entity* next = patrolPoints[static_cast<size_t>(currentPatrolPoint)].get()) target = next;
  }
  const float angle = headingDegrees(target->position() - pos);
  DeathController* d = deathController.get();
  if (d && !d->IsAlive()) return;
  const float ratio = planningMovementSpeedMultiplier ? planningMovementSpeedMultiplier->value : 1.0f;
  const float dt = time().deltaTime;
  Vec2 right = entity().right();
  // The speed is in units per second, scaled by the ratio: speed 2, a frame of 0.02 s and ratio
  // 0.5 give a step of 0.02 units.
  Vec2 next = pos.xy() + right * (speed * dt * ratio);
  const float turn = std::clamp((dt + rotationSpeed) * ratio, 0.0f, 1.0f);
  const float rot = lerpAngleDegrees(entity().rotation(), angle, turn);
  // An enemy with a body is moved through physics; without one the transform is written directly,
  // keeping its z.
  if (Rigidbody2D* body = rb.get()) {
    body->MovePosition(next);
    body->MoveRotation(rot);
  } else {
    entity().setPosition(Vec3{next.x, next.y, pos.z});
    entity().setRotation(rot);
  }
}

// ------------------------------------------------------------------ small helpers

void TutorialKillGoal::onEnable() {
  // resize keeps the marks already there, so deaths counted before the component was disabled
  // still count when it is enabled again.
  dead_.resize(enemies.size(), false);
  for (size_t i = 0; i < enemies.size(); ++i)
    if (DeathController* d = enemies[i].get()) deaths_.add(d->OnDieCallbacks.add([this, i] { heard(i); }, this, i, lifetime()));
}

int TutorialKillGoal::killed() const { return static_cast<int>(std::count(dead_.begin(), dead_.end(), true)); }

// Marks deaths by index instead of adding to a counter, so one enemy reported twice counts once:
// with 3 enemies, reports for 0, 0 and 2 make killed() 2, and nothing fires. done is set before
// the event, so a report arriving while listeners run cannot fire it again.
void TutorialKillGoal::heard(size_t index) {
  if (index < dead_.size()) dead_[index] = true;
  if (done || killed() < static_cast<int>(enemies.size())) return;
  done = true;
  OnAllKilled.invoke();
}

void TutorialExitButton::onStart() {
  if (isPlayingTutorial && isPlayingTutorial->value)
    if (Entity* b = exitButton.get()) b->setActive(false);
}

// The flag is read once, at creation; a later change of it does not bring the entity back.
void IsTutorialDeactivator::onCreate() {
  if (isPlayingTutorial && isPlayingTutorial->value) entity().setActive(false);
}

// Being enabled is the trigger, so the event goes out each time this component is switched on. The
// payload is empty, and a listener must not expect a value in it.
void OnTutorialDone::onEnable() {
  if (OnEnemyKilled) OnEnemyKilled->Call(std::any{});
}

// ------------------------------------------------------------------ registrations

DL_REGISTER_TYPE(UITutorialShower, Component) {
  t.field("staminaBar", &UITutorialShower::staminaBar);
  t.field("undoButton", &UITutorialShower::undoButton);
  t.field("livesBar", &UITutorialShower::livesBar);
  t.field("enemiesToKill", &UITutorialShower::enemiesToKill);
  t.field("timerButton", &UITutorialShower::timerButton);
  t.field("boosts", &UITutorialShower::boosts);
  t.field("pauseButton", &UITutorialShower::pauseButton);
  t.field("everythingElse", &UITutorialShower::everythingElse);
  t.field("OnCanMove", &UITutorialShower::OnCanMove);
  t.field("OnCanUndo", &UITutorialShower::OnCanUndo);
  t.method("ShowLivesBar", &UITutorialShower::ShowLivesBar);
  t.method("ShowStaminaBar", &UITutorialShower::ShowStaminaBar);
  t.method("ShowEnemiesToKillAndScoresText", &UITutorialShower::ShowEnemiesToKillAndScoresText);
  t.method("ShowPauseButton", &UITutorialShower::ShowPauseButton);
  t.method("ShowTimer", &UITutorialShower::ShowTimer);
  t.method("ShowUndoButton", &UITutorialShower::ShowUndoButton);
  t.method("ShowStartButton", &UITutorialShower::ShowStartButton);
  t.method("ShowBoosts", &UITutorialShower::ShowBoosts);
  t.method("ShowEverything", &UITutorialShower::ShowEverything);
  t.method("HideEverything", &UITutorialShower::HideEverything);
}

// The starting position and event number can come from scene data. uiTutorialShower is not
// registered, so onStart and NextMessage look it up.
DL_REGISTER_TYPE(TutorialController, Component) {
  t.field("isUserActive", &TutorialController::isUserActive);
  t.field("backgroundPanel", &TutorialController::backgroundPanel);
  t.field("textArea", &TutorialController::textArea);
  t.field("textMesh", &TutorialController::textMesh);
  t.field("enemy", &TutorialController::enemy);
  t.field("texts", &TutorialController::texts);
  t.field("messagePositions", &TutorialController::messagePositions);
  t.field("currentTutorialPosition", &TutorialController::currentTutorialPosition);
  t.field("currentEventId", &TutorialController::currentEventId);
  t.field("OnTutoDone", &TutorialController::OnTutoDone);
  t.field("hasPlayedTutorial", &TutorialController::hasPlayedTutorial);
  t.field("HasLevelStarted", &TutorialController::HasLevelStarted);
  t.field("OnNextMessage", &TutorialController::OnNextMessage);
  t.method("NextMessage", &TutorialController::NextMessage);
  t.method("OnTutorialEvent", &TutorialController::OnTutorialEvent);
  t.method("MoveToAttackingInfo", &TutorialController::MoveToAttackingInfo);
}

DL_REGISTER_TYPE(TutorialElementsController, Component) {
  t.field("currentStep", &TutorialElementsController::currentStep);
  t.field("storyElements", &TutorialElementsController::storyElements);
  t.field("wasRetry", &TutorialElementsController::wasRetry);
  t.method("StepToNextElement", &TutorialElementsController::StepToNextElement);
}

// rb and deathController are not registered: Setup finds them on the enemy's own entity.
DL_REGISTER_TYPE(TutorialEnemyController, EnemyMovementController) {
  t.field("gameState", &TutorialEnemyController::gameState);
  t.field("speed", &TutorialEnemyController::speed);
  t.field("rotationSpeed", &TutorialEnemyController::rotationSpeed);
  t.field("planningMovementSpeedMultiplier", &TutorialEnemyController::planningMovementSpeedMultiplier);
  t.field("patrolPoints", &TutorialEnemyController::patrolPoints);
  t.field("currentPatrolPoint", &TutorialEnemyController::currentPatrolPoint);
  t.field("minDis", &TutorialEnemyController::minDis);
  t.method("SetDirection", &TutorialEnemyController::SetDirection);
}

DL_REGISTER_TYPE(TutorialKillGoal, Component) {
  t.field("enemies", &TutorialKillGoal::enemies);
  t.field("OnAllKilled", &TutorialKillGoal::OnAllKilled);
}

DL_REGISTER_TYPE(TutorialExitButton, Component) {
  t.field("isPlayingTutorial", &TutorialExitButton::isPlayingTutorial);
  t.field("exitButton", &TutorialExitButton::exitButton);
}

DL_REGISTER_TYPE(IsTutorialDeactivator, Component) { t.field("isPlayingTutorial", &IsTutorialDeactivator::isPlayingTutorial); }

DL_REGISTER_TYPE(OnTutorialDone, Component) { t.field("OnEnemyKilled", &OnTutorialDone::OnEnemyKilled); }

}  // namespace dl
