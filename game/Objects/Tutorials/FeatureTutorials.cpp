/*
 * Guides the player through one feature at a time by showing dialogue lines in order and running
 * events between them. The movement, controls and enemies sequences hand their own lines, step and
 * done list to advanceDialogSequence, while the one-shot tutorial steps on the dialog's taps and
 * the booster one on separate calls that share a counter and two flags. Saved flags, read at
 * creation, decide whether the one-shot, booster and shop tutorials still run. Shared variables
 * that a sequence sets are given back later: isMovementTutorial in onDisable, canSpawnPickup in
 * HideDialog.
 */
#include "game/Objects/Tutorials/FeatureTutorials.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/HelperScripts/EventSystem/EventListener.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/Vector3Variable.h"
#include "game/Objects/PowerUps/PowerUps.h"
#include "game/Objects/Tutorials/Dialogue.h"
#include "game/Objects/Tutorials/TutorialSequencer.h"

namespace dl {

// `position` is the caller's own step counter and must not be negative. With two lines, calls at 0
// and 1 show them, the call at 2 runs `done` and leaves 3, and later calls return false. The call
// that runs `done` still returns true.
bool advanceDialogSequence(const std::vector<DialogInformationScriptable*>& lines, int& position,
                           DialogController* dialog, const BoundEvent<>& done) {
  const int count = static_cast<int>(lines.size());
  if (position > count) return false;  // over: the done list ran already
  if (position < count) {
    // A null entry still takes up a step: SetInfo receives the null and no event runs.
    DialogInformationScriptable* line = lines[static_cast<size_t>(position)];
    if (dialog) dialog->SetInfo(line);
    if (line) line->DoSomething();
  } else {
    done.invoke();
  }
  // Moving past count as well is what keeps `done` from running again on the next call.
  ++position;
  return true;
}

namespace {
// Used where a missing shower is worth a warning. The onEnable methods ask instance() directly and
// stay quiet when there is none.
UITutorialShower* shower(const char* who) {
  UITutorialShower* s = UITutorialShower::instance();
  if (!s) log::warn("{}: no UITutorialShower in the scene", who);
  return s;
}
}  // namespace

// ------------------------------------------------------------------ BasicTutorialController

void BasicTutorialController::onCreate() {
  // A null flag counts as not seen, so the tutorial then runs each time. The already-seen list
  // runs before the entity is given up, so whatever waits for this tutorial can still go on.
  if (hasSeenTutorial && hasSeenTutorial->LatestValue() == 1) {
    OnTutorialAlreadySeen.invoke();
    entity().destroy();
    return;
  }
  // This only raises the event; StartTutorial runs if something bound to the event calls it.
  if (startTutoOnAwake) StartTutorialEvent.invoke();
}

// Opens the dialog on the current line and starts listening for taps. Without a dialog nothing is
// shown or subscribed and currentStep stays as it was, so a later call can still start it.
void BasicTutorialController::StartTutorial() {
  if (finished_) return;
  DialogController* d = dialogController.get();
  if (!d) {
    log::warn("BasicTutorialController on {} has no dialog", entityName());
    return;
  }
  d->entity().setActive(true);
  // A step already at the end shows no line here, but the taps are still subscribed, so the next
  // one ends the tutorial. The line's event runs before its text is set, the reverse of
  // StepToNextDialog.
  if (currentStep >= 0 && currentStep < static_cast<int>(dialogs.size())) {
    DialogInformationScriptable* line = dialogs[static_cast<size_t>(currentStep)];
    if (line) line->DoSomething();
    d->SetInfo(line);
    ++currentStep;
  }
  // Keeping the subscription in click_ lets the end of the tutorial and onDestroy release it, and
  // isListening reports on it.
  click_ = d->OnClickAction.add([this] { StepToNextDialog(); }, this, 0, lifetime());
}

// Runs on each tap of a finished line. With three lines, StartTutorial shows the first, two taps
// show the others and the third tap ends the tutorial.
void BasicTutorialController::StepToNextDialog() {
  if (finished_) return;
  if (currentStep < static_cast<int>(dialogs.size())) {
    DialogInformationScriptable* line = dialogs[static_cast<size_t>(currentStep)];
    if (DialogController* d = dialogController.get()) d->SetInfo(line);
    ++currentStep;
    if (line) line->DoSomething();
    return;
  }
  // Set before the done list runs, so a call to StartTutorial or StepToNextDialog from that list,
  // or later in the same frame, does nothing.
  finished_ = true;
  // A finished tutorial leaves the dialog's taps at once: its entity goes only at the frame's end.
  click_.reset();
  OnTutorialDone_.invoke();
  // Saved only after the last line has been tapped away: a player who leaves half way gets the
  // tutorial again.
  if (hasSeenTutorial) hasSeenTutorial->SetValue(1);
  entity().destroy();
}

// ------------------------------------------------------------------ MovementTutorialController

void MovementTutorialController::onStart() {
  // The payload is a bool wrapped in std::any, so a listener has to read it back as exactly that
  // type.
  if (OnToggleUI) OnToggleUI->Call(std::any{true});
  if (UITutorialShower* s = shower("MovementTutorialController")) {
    // Hiding comes first: it would otherwise take away the three parts shown next. The undo button
    // waits for OnShowUndo.
    s->HideEverything();
    s->ShowLivesBar();
    s->ShowStaminaBar();
    s->ShowPauseButton();
  }
  // Last, so the first line's event finds the interface already set up and can change it.
  GoToNextDialog();
}

// The flag is a shared variable that outlives this component. Without this, a tutorial switched
// off after FreezeMovement would leave it true for whoever reads it next.
void MovementTutorialController::onDisable() {
  if (isMovementTutorial) isMovementTutorial->SetValue(false);
}

// Called both from outside and by OnMovementDone, and both move the same currentStep.
void MovementTutorialController::GoToNextDialog() {
  advanceDialogSequence(dialogs, currentStep, dialogController.get(), OnMovementTutorialDone);
}

void MovementTutorialController::FreezeMovement() {
  if (isMovementTutorial) isMovementTutorial->SetValue(true);
}

// Moves the active target on by one, switching off only the one just before it. With three
// targets, 0 only switches on the first, 1 swaps the first for the second, and 3 only switches off
// the last. Other values outside the list do nothing.
void MovementTutorialController::SetTarget(int index) {
  if (index > 0 && index - 1 < static_cast<int>(targets.size()))
    if (Entity* e = targets[static_cast<size_t>(index - 1)].get()) e->setActive(false);
  if (index >= 0 && index < static_cast<int>(targets.size()))
    if (Entity* e = targets[static_cast<size_t>(index)].get()) e->setActive(true);
}

void MovementTutorialController::OnShowUndo() {
  if (UITutorialShower* s = shower("MovementTutorialController")) s->ShowUndoButton();
}

// Checks whether the player has come to rest near a target, and moves the dialogue on if so. It
// takes the player's position at the moment of the call, so it has to be called once the move is
// over.
void MovementTutorialController::OnMovementDone() {
  Entity* player = engine().findWithTag("Player");
  PhysicsModule* physics = PhysicsModule::get();
  if (!player || !physics) return;
  // No layer names means all layers. Otherwise the mask starts from zero and each name adds its
  // bits.
  LayerMask mask = kAllLayers;
  if (!targetMask.empty()) {
    mask = 0;
    for (const std::string& layer : targetMask) mask |= physics->maskOf({std::string_view(layer)});
  }
  // At most eight overlaps are looked at, so a narrow targetMask keeps unrelated colliders from
  // taking up the places.
  std::array<PhysicsHit, 8> hits{};
  Vec3 at = player->position();
  int n = physics->overlapCircle({at.x, at.y}, checkSize, hits, mask, true);
  for (int i = 0; i < n; ++i) {
    Entity* e = hits[static_cast<size_t>(i)].entity;
    // The player's own collider lies in the circle too and must not count as a target. Returning
    // at the first match moves on one line even when several targets are in reach.
    if (e && e != player && e->activeInHierarchy()) {
      GoToNextDialog();
      return;
    }
  }
}

// ------------------------------------------------------------------ ControlsTutorial

void ControlsTutorial::onCreate() {
  if (EventListener* l = OnUndo.get()) {
    if (l->eventScriptable) {
      // Only the first undo is acted on: the listener is switched off once it has been heard.
      Handle<EventListener> h(l);
      undoOnce_ = l->eventScriptable->AddListener([h] {
        if (EventListener* x = h.get()) x->setEnabled(false);
      }, this, 0, lifetime());
    }
  }
  // Cleared before the first line is shown, so a position that SetTarget writes in answer to that
  // line's event is not overwritten by the zero.
  if (controlTutorialPositions) controlTutorialPositions->SetValue(Vec3{0, 0, 0});
  if (isMovementTutorial) isMovementTutorial->SetValue(true);
  GoToNextDialog();
}

void ControlsTutorial::onEnable() {
  if (UITutorialShower* s = UITutorialShower::instance()) s->ShowUndoButton();
}

// Gives back the flag raised in onCreate. Enabling the component again does not raise it, as
// onEnable only shows the undo button.
void ControlsTutorial::onDisable() {
  if (isMovementTutorial) isMovementTutorial->SetValue(false);
}

void ControlsTutorial::GoToNextDialog() {
  advanceDialogSequence(dialogs, currentStep, dialogController.get(), OnMovementTutorialDone);
}

// Unlike the movement tutorial's SetTarget, this leaves earlier targets on, so RemoveTarget has to
// be called for each one that should go. The target's position is published through
// controlTutorialPositions.
void ControlsTutorial::SetTarget(int index) {
  if (index < 0 || index >= static_cast<int>(targets.size())) return;
  if (Entity* e = targets[static_cast<size_t>(index)].get()) {
    e->setActive(true);
    if (controlTutorialPositions) controlTutorialPositions->SetValue(e->position());
  }
}

// Only switches the target off; controlTutorialPositions keeps the last position published.
void ControlsTutorial::RemoveTarget(int index) {
  if (index < 0 || index >= static_cast<int>(targets.size())) return;
  if (Entity* e = targets[static_cast<size_t>(index)].get()) e->setActive(false);
}

// ------------------------------------------------------------------ EnemiesTutorial

void EnemiesTutorial::onCreate() {
  // Nothing is hidden first, so these parts join whatever the interface already shows.
  if (UITutorialShower* s = shower("EnemiesTutorial")) {
    s->ShowEnemiesToKillAndScoresText();
    s->ShowTimer();
  }
  GoToNextDialog();
}

void EnemiesTutorial::onEnable() {
  if (UITutorialShower* s = UITutorialShower::instance()) s->ShowUndoButton();
}

// When the lines run out only the done list runs; no saved flag is set here.
void EnemiesTutorial::GoToNextDialog() {
  advanceDialogSequence(dialogs, currentStep, dialogController.get(), OnEnemiesTutorialDone);
}

// ------------------------------------------------------------------ BoosterTutorialController

void BoosterTutorialController::onCreate() {
  // Called before the checks below, so its listeners hear it even when the tutorial is about to
  // remove itself.
  if (OnStoryDone) OnStoryDone->Call();
  // Sums all kinds: the tutorial stays as long as the player owns at least one booster of any
  // kind, since it needs one to be used.
  int owned = 0;
  for (PowerUpInfoScriptable* p : powerUps)
    if (p) owned += p->AmountOwned();
  const bool seen = hasSeenTutorial && hasSeenTutorial->LatestValue() == 1;
  if (seen || owned == 0) entity().destroy();
}

// An index outside the list or a missing dialog shows nothing, and callers move dialogCounter on
// regardless. The line's own event is not called here, unlike in ShowDialog.
void BoosterTutorialController::showLine(int index) {
  if (index < 0 || index >= static_cast<int>(dialogLines.size())) return;
  DialogController* d = dialog.get();
  if (!d) return;
  d->entity().setActive(true);
  d->SetInfo(dialogLines[static_cast<size_t>(index)]);
}

// Counts its calls and acts on one of them. With showStoryCounter at its default of 2, the first
// call leaves 1 and returns, the second reaches 0 and shows the story, and later calls go below
// zero and return.
void BoosterTutorialController::ShowStory() {
  --showStoryCounter;
  if (showStoryCounter != 0) return;  // only the call that brings it from 1 to 0
  hasShownStory = true;
  showLine(dialogCounter);
  ++dialogCounter;
  // Tops up only the kinds that are at zero, so each can be tried: amounts of 2, 0 and 1 become 2,
  // 1 and 1.
  for (PowerUpInfoScriptable* p : powerUps)
    if (p && p->AmountOwned() == 0 && p->amountOwned) p->amountOwned->SetValue(1);
  if (hasSeenTutorial) hasSeenTutorial->SetValue(1);
}

// Shows a line chosen by the caller without touching dialogCounter, so it does not disturb the
// story's order. Pick-ups are held back until HideDialog, even when `step` is out of range.
void BoosterTutorialController::ShowDialog(int step) {
  if (canSpawnPickup) canSpawnPickup->SetValue(false);
  DialogController* d = dialog.get();
  if (d) d->entity().setActive(true);
  if (d && step >= 0 && step < static_cast<int>(dialogLines.size())) {
    DialogInformationScriptable* line = dialogLines[static_cast<size_t>(step)];
    d->SetInfo(line);
    if (line) line->DoSomething();
  }
}

// A booster used before the story was shown does not count; it must be used after the story for
// OnDoneMovement to go on.
void BoosterTutorialController::OnDoneUsingBooster() {
  if (hasShownStory) hasUsedBoosterTutoShown = true;
}

// The flags are not cleared, so each further call shows the next line until dialogLines runs out.
void BoosterTutorialController::OnDoneMovement() {
  if (hasUsedBoosterTutoShown && hasShownStory && dialogCounter < static_cast<int>(dialogLines.size())) {
    showLine(dialogCounter);
    ++dialogCounter;
  }
}

// The counterpart of ShowDialog: it closes the dialog and lets pick-ups spawn again.
void BoosterTutorialController::HideDialog() {
  if (canSpawnPickup) canSpawnPickup->SetValue(true);
  if (DialogController* d = dialog.get()) d->entity().setActive(false);
}

// Closes the dialog but leaves canSpawnPickup alone, so pick-ups held back by ShowDialog stay held
// until HideDialog.
void BoosterTutorialController::ClickedOnBooster() {
  if (DialogController* d = dialog.get()) d->entity().setActive(false);
}

// ------------------------------------------------------------------ CharacterShopTutorialController

void CharacterShopTutorialController::onCreate() {
  DialogController* d = dialog.get();
  // Any value but zero counts as seen here, while the one-shot and booster tutorials look for
  // exactly 1.
  if (hasSeenShopTutorial && hasSeenShopTutorial->LatestValue() != 0) {
    if (d) d->entity().destroy();
    return;
  }
  // Marked as seen as soon as it opens, not when the line is tapped away. Without a flag the line
  // shows at every creation.
  if (hasSeenShopTutorial) hasSeenShopTutorial->SetValue(1);
  if (d) {
    d->entity().setActive(true);
    d->SetInfo(dialogInfo);
  }
}

// ------------------------------------------------------------------ TutorialGate

void TutorialGate::Check() {
  // A missing flag takes the OnOtherwise branch, whatever `value` is.
  if (flag && flag->LatestValue() == value) OnMatch.invoke();
  else OnOtherwise.invoke();
}

// ------------------------------------------------------------------ SpawnPickUpsForTutorial

void SpawnPickUpsForTutorial::SpawnPickups() {
  // The two lists are paired by index and the shorter one sets the end: three pick-ups with two
  // points spawn two.
  for (size_t i = 0; i < pickups.size() && i < spawnPoints.size(); ++i) {
    PowerUpInfoScriptable* p = pickups[i];
    Entity* at = spawnPoints[i].get();
    // An incomplete pair is skipped without shifting the others, so each remaining pick-up keeps
    // its own point.
    if (!p || !at || !p->pickupPrefeb.valid()) continue;
    instantiate(p->pickupPrefeb, at->position(), 0, nullptr, entity().scene());
  }
}

// ------------------------------------------------------------------ TargetController

void TargetController::onCreate() {
  // A circle collider on the entity overrides the radius set in the scene, so the distance test in
  // update matches the trigger's size.
  if (auto* c = getComponent<CircleCollider2D>()) radius = c->radius;
  // The pulse multiplies this starting scale each frame. Working from the current scale instead
  // would make the ring drift in size.
  if (Entity* a = animator.get()) baseScale_ = a->localScale();
}

// Does nothing when already inside. update calls it in every near frame, and without the guard the
// timer would be refilled each time and never run out.
void TargetController::Enter() {
  if (isInside) return;
  timer = timeToStayInside;
  animationSpeed = 2;
  isInside = true;
}

void TargetController::Leave() {
  if (!isInside) return;
  animationSpeed = 1;
  isInside = false;
}

// A contact can begin while the player's centre is still beyond `radius`; the next update then
// calls Leave again.
void TargetController::onTriggerEnter(const ContactInfo& info) {
  if (Entity* o = info.other.get(); o && o->tag() == "Player") Enter();
}

void TargetController::update() {
  const float dt = time().deltaTime;
  // Leaving is seen by distance: contacts report only their beginning.
  if (Entity* player = engine().findWithTag("Player")) {
    // Measured in the plane only, so a difference in depth between player and target does not
    // matter.
    const bool near = (player->position() - entity().position()).xy().length() <= radius;
    if (near) Enter();
    else Leave();
  }
  if (isInside) {
    // Entering by distance counts from the same frame. With one second to stay and frames of 0.25,
    // the timer reads 0.75, 0.5, 0.25 and 0, so the event first runs in the fourth frame. Leaving
    // early loses the time gathered, as Enter refills it.
    timer -= dt;
    if (timer <= 0) OnInsideTarget.invoke();
  }
  if (Entity* a = animator.get()) {
    // The phase is added up frame by frame, so a change of animationSpeed alters the pace without
    // a jump in the ring's size. It grows by 3 radians a second outside and 6 inside.
    phase_ += dt * animationSpeed * 3.0f;
    // The scale swings between 0.92 and 1.08 of the starting size.
    const float s = 1.0f + 0.08f * std::sin(phase_);
    a->setLocalScale(baseScale_ * s);
  }
}

// ------------------------------------------------------------------ registrations

DL_REGISTER_TYPE(BasicTutorialController, Component) {
  t.field("dialogs", &BasicTutorialController::dialogs);
  t.field("dialogController", &BasicTutorialController::dialogController);
  t.field("currentStep", &BasicTutorialController::currentStep);
  t.field("OnTutorialDone_", &BasicTutorialController::OnTutorialDone_);
  t.field("hasSeenTutorial", &BasicTutorialController::hasSeenTutorial);
  t.field("startTutoOnAwake", &BasicTutorialController::startTutoOnAwake);
  t.field("StartTutorialEvent", &BasicTutorialController::StartTutorialEvent);
  t.field("OnTutorialAlreadySeen", &BasicTutorialController::OnTutorialAlreadySeen);
  t.method("StartTutorial", &BasicTutorialController::StartTutorial);
  t.method("StepToNextDialog", &BasicTutorialController::StepToNextDialog);
}

// OnDone is registered beside GoToNextDialog: it runs the done list directly and leaves
// currentStep where it is.
DL_REGISTER_TYPE(MovementTutorialController, Component) {
  t.field("dialogs", &MovementTutorialController::dialogs);
  t.field("dialogController", &MovementTutorialController::dialogController);
  t.field("currentStep", &MovementTutorialController::currentStep);
  t.field("isMovementTutorial", &MovementTutorialController::isMovementTutorial);
  t.field("checkSize", &MovementTutorialController::checkSize);
  t.field("targetMask", &MovementTutorialController::targetMask);
  t.field("targets", &MovementTutorialController::targets);
  t.field("OnMovementTutorialDone", &MovementTutorialController::OnMovementTutorialDone);
  t.field("LaunchMovement", &MovementTutorialController::LaunchMovement);
  t.field("OnToggleUI", &MovementTutorialController::OnToggleUI);
  t.method("GoToNextDialog", &MovementTutorialController::GoToNextDialog);
  t.method("FreezeMovement", &MovementTutorialController::FreezeMovement);
  t.method("OnDone", &MovementTutorialController::OnDone);
  t.method("SetTarget", &MovementTutorialController::SetTarget);
  t.method("OnShowUndo", &MovementTutorialController::OnShowUndo);
  t.method("OnMovementDone", &MovementTutorialController::OnMovementDone);
}

DL_REGISTER_TYPE(ControlsTutorial, Component) {
  t.field("dialogs", &ControlsTutorial::dialogs);
  t.field("dialogController", &ControlsTutorial::dialogController);
  t.field("currentStep", &ControlsTutorial::currentStep);
  t.field("OnMovementTutorialDone", &ControlsTutorial::OnMovementTutorialDone);
  t.field("isMovementTutorial", &ControlsTutorial::isMovementTutorial);
  t.field("controlTutorialPositions", &ControlsTutorial::controlTutorialPositions);
  t.field("targets", &ControlsTutorial::targets);
  t.field("OnUndo", &ControlsTutorial::OnUndo);
  t.method("GoToNextDialog", &ControlsTutorial::GoToNextDialog);
  t.method("SetTarget", &ControlsTutorial::SetTarget);
  t.method("RemoveTarget", &ControlsTutorial::RemoveTarget);
}

DL_REGISTER_TYPE(EnemiesTutorial, Component) {
  t.field("dialogs", &EnemiesTutorial::dialogs);
  t.field("dialogController", &EnemiesTutorial::dialogController);
  t.field("currentStep", &EnemiesTutorial::currentStep);
  t.field("OnEnemiesTutorialDone", &EnemiesTutorial::OnEnemiesTutorialDone);
  t.field("hasSeenTutorial", &EnemiesTutorial::hasSeenTutorial);
  t.method("GoToNextDialog", &EnemiesTutorial::GoToNextDialog);
}

// The two progress flags are not registered, so they start false with each new component, while
// dialogCounter and showStoryCounter can be set from data.
DL_REGISTER_TYPE(BoosterTutorialController, Component) {
  t.field("dialog", &BoosterTutorialController::dialog);
  t.field("dialogLines", &BoosterTutorialController::dialogLines);
  t.field("dialogCounter", &BoosterTutorialController::dialogCounter);
  t.field("OnStoryDone", &BoosterTutorialController::OnStoryDone);
  t.field("powerUps", &BoosterTutorialController::powerUps);
  t.field("canSpawnPickup", &BoosterTutorialController::canSpawnPickup);
  t.field("hasSeenTutorial", &BoosterTutorialController::hasSeenTutorial);
  t.field("showStoryCounter", &BoosterTutorialController::showStoryCounter);
  t.method("ShowStory", &BoosterTutorialController::ShowStory);
  t.method("ShowDialog", &BoosterTutorialController::ShowDialog);
  t.method("OnDoneUsingBooster", &BoosterTutorialController::OnDoneUsingBooster);
  t.method("OnDoneMovement", &BoosterTutorialController::OnDoneMovement);
  t.method("HideDialog", &BoosterTutorialController::HideDialog);
  t.method("ClickedOnBooster", &BoosterTutorialController::ClickedOnBooster);
}

DL_REGISTER_TYPE(CharacterShopTutorialController, Component) {
  t.field("dialog", &CharacterShopTutorialController::dialog);
  t.field("dialogInfo", &CharacterShopTutorialController::dialogInfo);
  t.field("hasSeenShopTutorial", &CharacterShopTutorialController::hasSeenShopTutorial);
}

DL_REGISTER_TYPE(TutorialGate, Component) {
  t.field("flag", &TutorialGate::flag);
  t.field("value", &TutorialGate::value);
  t.field("OnMatch", &TutorialGate::OnMatch);
  t.field("OnOtherwise", &TutorialGate::OnOtherwise);
  t.method("Check", &TutorialGate::Check);
}

DL_REGISTER_TYPE(SpawnPickUpsForTutorial, Component) {
  t.field("pickups", &SpawnPickUpsForTutorial::pickups);
  t.field("spawnPoints", &SpawnPickUpsForTutorial::spawnPoints);
  t.method("SpawnPickups", &SpawnPickUpsForTutorial::SpawnPickups);
}

DL_REGISTER_TYPE(TargetController, Component) {
  t.field("timeToStayInside", &TargetController::timeToStayInside);
  t.field("OnInsideTarget", &TargetController::OnInsideTarget);
  t.field("animator", &TargetController::animator);
  t.field("radius", &TargetController::radius);
}

}  // namespace dl
