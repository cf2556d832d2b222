/*
 * Plans a chain of dashes from drags, then plays the chain back as positions. UpdatePlanning polls
 * the finger: a press opens currentStep, moves aim it and preview its bounces, and the release
 * either charges it to the stamina and appends it to stepPositions or drops it. LaunchMovement
 * rewinds the counters, after which GetFutureStep walks the chain segment by segment.
 * currentStepPosition therefore counts accepted dashes while planning and indexes the current dash
 * while running. Setup has to come first, as it finds the camera and sound player and fills the
 * stamina.
 */
#include "game/Objects/Player/PlayerLineDragPathing.h"

#include <any>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/UiHitTester.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/render/Camera2D.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Presentation/Audio.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Player/ChosenLineHandler.h"
#include "game/Objects/Player/Input/InputManager.h"
#include "game/Objects/Player/PointerHandler.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

// ------------------------------------------------------------------ small helpers

float PlayerLineDragPathing::remaining() const { return remainingStamina ? remainingStamina->value : 0.0f; }
void PlayerLineDragPathing::setRemaining(float v) {
  if (remainingStamina) remainingStamina->SetValue(v);
}
// The live value is the preview: it sinks while a drag is drawn, whereas the remaining stamina
// changes only when a dash is accepted or undone, or when stamina is granted or reset.
void PlayerLineDragPathing::setLive(float v) {
  if (liveStaminaValue) liveStaminaValue->SetValue(v);
}
void PlayerLineDragPathing::callCanButtons(bool show) {
  if (OnCanUndo) OnCanUndo->Call(std::any(show));
  if (OnCanMoveButton) OnCanMoveButton->Call(std::any(show));
}

// staminaPerUnit is a divisor here and in UpdatePlanning, so it must not be 0.
float PlayerLineDragPathing::MaxPullDistance() const { return remaining() / staminaPerUnit; }

float PlayerLineDragPathing::PlayerStamina() const {
  if (!playerInformation) {
    log::error("{}: PlayerLineDragPathing has no playerInformation", entityName());
    return 0;
  }
  return playerInformation->StaminaAmount();
}

LayerMask PlayerLineDragPathing::resolvedObstacleMask() {
  // The mask is cached only once a physics module exists; until then each call tries again.
  if (!maskResolved_) {
    if (auto* physics = PhysicsModule::get()) {
      mask_ = physics->world().maskOf(std::span<const std::string>(obstacleMask));
      maskResolved_ = true;
    }
  }
  return mask_;
}

// ------------------------------------------------------------------ lifecycle

void PlayerLineDragPathing::Setup() {
  camera.reset(Camera2D::main());
  graphicRaycaster = uiHitTester(Engine::current());
  soundEffect.reset(entity().getComponent<SoundEffectPlayer>());
  if (auto* l = line.get()) l->RemoveAllLines();
  if (auto* p = pointer.get()) p->HidePointer();
  stepPositions = {};
  if (numberOfDashesCreated) numberOfDashesCreated->SetValue(0);
  // Dropping the cached mask makes a changed obstacleMask take effect.
  maskResolved_ = false;
  resolvedObstacleMask();
  ResetPathing();
  resetStamina();
}

// Resets the plan's data but not its drawing: lines and pointer stay until ResetVariables removes
// them.
void PlayerLineDragPathing::ResetPathing() {
  currentStepPosition = 0;
  hasStartedMovement = false;
  // A run cut short by a crash leaves bounceIndex inside its dash; the next chain starts at segment 0.
  bounceIndex = 0;
  if (numberOfDashesCreated) numberOfDashesCreated->SetValue(0);
  stepPositions.clear();
  resetStamina();
}

// Clears the drawing and bars a launch, yet leaves stepPositions and the stamina alone, which
// ResetPathing handles.
void PlayerLineDragPathing::ResetVariables() {
  if (numberOfDashesCreated) numberOfDashesCreated->SetValue(0);
  if (auto* p = pointer.get()) p->HidePointer();
  if (auto* l = line.get()) l->RemoveAllLines();
  isReadyToMove = false;
}

void PlayerLineDragPathing::resetStamina() {
  const float stamina = PlayerStamina();
  setRemaining(stamina);
  setLive(stamina);
}

void PlayerLineDragPathing::GrantExtraStamina(float amount) {
  // Written as a negation so that NaN is refused along with zero and negative amounts. The grant
  // has no upper bound, so the stamina may exceed the profile's amount.
  if (!(amount > 0)) return;
  setRemaining(remaining() + amount);
  setLive(remaining());
}

// An empty chain counts as done.
bool PlayerLineDragPathing::IsPathDone() const { return currentStepPosition >= int(stepPositions.size()); }

// ------------------------------------------------------------------ reflected dash

ReflectedDash PlayerLineDragPathing::CalculateIntermediateEndpoint(const StepPosition& pos, Vec3 dir) {
  ReflectedDash out;
  CalculateIntermediateEndpoint(pos, dir, out);
  return out;
}

// Traces the dash as a polyline: the start, one point for each wall hit, then the end. The pull's
// length is the travel budget, and each hit spends the distance to the wall and reflects the rest.
// The caller owns the buffer, so the preview can reuse it every frame.
void PlayerLineDragPathing::CalculateIntermediateEndpoint(const StepPosition& pos, Vec3 dir, ReflectedDash& out) {
  out.points.clear();
  out.hasCollided = false;
  const Vec3 s = pos.startPoint();
  out.points.push_back(s);
  const Vec2 travel0 = dir.xy();
  const float len0 = travel0.length();
  PhysicsModule* physics = PhysicsModule::get();
  const LayerMask mask = resolvedObstacleMask();
  PhysicsHit hit;
  // The length test comes before the raycast, so a zero pull never divides by zero. A dash without
  // a hit has exactly two points.
  if (!physics || len0 <= 0 || !physics->raycast(s.xy(), travel0 / len0, len0, hit, mask)) {
    out.points.push_back(Vec3(s.xy() + travel0));
    return;
  }
  out.hasCollided = true;
  Vec2 t = travel0;
  Vec2 p;
  for (int repetition = 0;; ++repetition) {
    // The corner is set off the wall along its normal, so the next ray does not begin on the
    // surface just hit.
    p = hit.point + hit.normal * wallAvoidanceAmount;
    out.points.push_back(Vec3(p));
    const Vec2 d = t.normalized();
    const Vec2 n = hit.normal.normalized();
    // Mirrors the direction at the wall, d - 2(d·n)n: d = (0.6, 0.8) against n = (0, -1) gives
    // (0.6, -0.8).
    const Vec2 r = -((n * (2.0f * Vec2::dot(d, n))) - d).normalized();
    // A travel of 10 that hits after 4 leaves 6 for the reflected part.
    const float left = t.length() - hit.distance;
    t = r * left;
    // The cap guarantees an end, since hits at distance 0 in a tight corner would use up no
    // travel.
    if (repetition >= kMaxReflections) break;  // the hit after the 30th repetition is not taken
    const float tl = t.length();
    if (tl <= 0 || !physics->raycast(p + t * kRayOffset, t / tl, tl, hit, mask)) break;
  }
  out.points.push_back(Vec3(p + t));
}

// ------------------------------------------------------------------ planning

Vec3 PlayerLineDragPathing::fingerWorldPoint() {
  const Vec2 screen = InputManager::GetInput(0).xy();
  Camera2D* cam = camera.get();
  // The handle is null when no camera was found or the camera is gone, so the main one is looked
  // up again; failing that, a view built from the screen size does the conversion.
  if (!cam) {
    cam = Camera2D::main();
    camera.reset(cam);
  }
  if (cam) return Vec3(cam->screenToWorld(screen));
  return Vec3(Camera2D::mainView(Camera2D::screenWidth(), Camera2D::screenHeight()).toWorld(screen));
}

void PlayerLineDragPathing::UpdatePlanning() {
  // The timer runs from waitTimeForInput down to just below 0. A value still above 0 when the
  // finger lifts means the press was too short.
  if (hasPressedDown && timer >= 0) timer -= time().deltaTime;

  if (InputManager::InputExistsDown()) {
    // Fetched anew for each press, so a tester that appeared or went away since Setup is noticed.
    graphicRaycaster = uiHitTester(Engine::current());
    if (!graphicRaycaster) {
      log::error("Can't find Graphic Raycaster");
      hasPressedDown = false;
    } else if (!graphicRaycaster->isOverInteractive(InputManager::GetInput(0).xy())) {
      hasPressedDown = true;
    }
    // A press over a button leaves hasPressedDown unset, so the moves that follow it are ignored
    // too. Another press during a drag does not restart the dash.
    if (hasPressedDown && !isDragging) {
      timer = waitTimeForInput;
      startNewDash();
      setLive(remaining());
    }
    return;
  }

  if (InputManager::InputExistsMoved() && hasPressedDown) {
    isDragging = true;
    // The pull is relative to where the finger went down, so the drag need not begin on the
    // runner.
    pullDirection = fingerWorldPoint() - touchPoint;
    pullDirection.z = 0;
    // Stamina 10 at 2 per unit allows 5 units: a pull of length 8 is scaled by 5/8 and keeps its
    // direction.
    const float maxLen = remaining() / staminaPerUnit;
    const float len = pullDirection.length();
    if (len > maxLen) pullDirection = len > 0 ? pullDirection * (maxLen / len) : Vec3{};
    setLive(remaining() - pullDirection.length());
    if (currentStep) {
      CalculateIntermediateEndpoint(*currentStep, pullDirection, scratch_);
      if (auto* p = pointer.get()) p->MovePointerEndWithArray(scratch_.points);
    }
    return;
  }

  // The finger let go wherever it is, over a button too: the press in progress ends here, so no aim
  // line, drawn-down stamina or half-made dash outlives it.
  if (hasPressedDown && (InputManager::InputExistsUp() || !InputManager::IsPressing())) {
    // Only a move sets isDragging, so a press that never moved is dropped instead of becoming a
    // dash.
    if (isDragging) release();
    else cancelStationaryPress();
  }
}

void PlayerLineDragPathing::cancelStationaryPress() {
  hasPressedDown = false;
  // A quick tap with nothing planned yet is a new player trying to dash: tell them how.
  const bool quick = timer > 0 && stepPositions.empty();
  // This zeroes the timer, so quick has to be worked out before it.
  failedDrawReset();
  if (auto* p = pointer.get()) p->HidePointer();
  if (quick && OnPressTooShort) OnPressTooShort->Call();
}

// A new dash begins where the last accepted one ends, or at the runner when the chain is empty.
// The buttons appear with the first press already; failedDrawReset hides them again if that dash
// is dropped.
void PlayerLineDragPathing::startNewDash() {
  StepPosition step;
  if (!stepPositions.empty()) {
    step.setStartPoint(stepPositions.back().endPoint());
  } else {
    Vec3 here = entity().position();
    here.z = 0;
    step.setStartPoint(here);
    callCanButtons(true);
  }
  currentStep = step;
  if (auto* p = pointer.get()) p->CreateNewPointer(step.startPoint(), step.startPoint());
  touchPoint = fingerWorldPoint();
  // Only a placeholder: release needs a drag, and the move that starts one writes the real pull.
  pullDirection = touchPoint;
}

void PlayerLineDragPathing::release() {
  hasPressedDown = false;
  isDragging = false;
  if (!currentStep) {  // cannot happen: a press always starts a dash; refuse rather than guess
    failedDrawReset();
    if (auto* p = pointer.get()) p->HidePointer();
    return;
  }
  StepPosition& step = *currentStep;
  // Traced again from the stored pull, so the accepted path uses the aim of the last move, already
  // cut to the stamina.
  ReflectedDash dash = CalculateIntermediateEndpoint(step, pullDirection);
  step.bouncePoints = std::move(dash.points);
  step.hasCollided = dash.hasCollided;
  // Set before the dash is judged; failedDrawReset takes it back when the chain is still empty.
  isReadyToMove = true;
  step.CalculateDistance(baseStamina ? baseStamina->value : 0.0f);

  // The hold time must have run out and the dash must be longer than minimumDistance, unless less
  // stamina than that is left. With a minimum of 2 and 5 left, a dash of 2 is refused and 2.1
  // passes; with 1.5 left, a dash of 1 passes, so the last stamina can still be spent.
  const bool accepted = timer <= 0 && (remaining() < minimumDistance || step.totalDistance > minimumDistance);
  if (accepted) {
    stepPositions.push_back(step);
    // currentStepPosition is still the index of the dash just appended; raised any earlier, it
    // would point past the end.
    if (auto* l = line.get()) l->UpdateStepLines(currentStepPosition, stepPositions);
    if (remainingStamina) remainingStamina->Add(-step.totalDistance);
    setLive(remaining());
    ++currentStepPosition;
    if (numberOfDashesCreated) numberOfDashesCreated->Add(1);
    if (OnPathCreated) OnPathCreated->Call();
    const bool tutorial = isMovementTutorial && isMovementTutorial->value;
    // Too little stamina for another dash starts the run by itself, except in the movement
    // tutorial, where the launch must come from elsewhere.
    if (static_cast<double>(remaining()) <= kAutoLaunchStamina && !tutorial) LaunchMovement();
  } else {
    // Read before the reset clears the timer. A dash held long enough but drawn too short is
    // dropped without the hint.
    const bool quick = timer > 0;
    failedDrawReset();
    if (quick && OnPressTooShort) OnPressTooShort->Call();
  }
  if (auto* p = pointer.get()) p->HidePointer();
}

// Drops only the dash being drawn; accepted dashes and their charge stay. With an empty chain
// there is nothing to undo or launch, so the buttons go as well.
void PlayerLineDragPathing::failedDrawReset() {
  timer = 0;
  if (stepPositions.empty()) {
    isReadyToMove = false;
    callCanButtons(false);
    setLive(remaining());  // the bar shows what is left, not the dropped drag
  } else {
    setLive(remaining());
    currentStep.reset();
  }
}

void PlayerLineDragPathing::LaunchMovement() {
  if (!gameStateVariable || gameStateVariable->value != GameState::Planning || !isReadyToMove) return;
  // A dash still being drawn is left out of the run and was never charged, so the preview returns
  // to the real stamina.
  if (hasPressedDown) setLive(remaining());
  callCanButtons(false);
  // The counters turn from planning to running here, before the event, so its listeners already
  // find the chain at its start.
  currentStepPosition = 0;
  bounceIndex = 0;
  hasStartedMovement = false;
  if (numberOfDashesCreated) numberOfDashesCreated->SetValue(0);
  onLaunchMovement.invoke();
  isDragging = false;
  hasPressedDown = false;
}

void PlayerLineDragPathing::UndoLastStep() {
  if (stepPositions.empty() || currentStepPosition < 1) return;
  // During a press, undo cancels only the drawing and leaves the accepted dashes alone.
  if (hasPressedDown || isDragging) {
    hasPressedDown = false;
    isDragging = false;
    if (auto* p = pointer.get()) p->HidePointer();
    setRemaining(remaining());  // the dash being drawn was never charged
    setLive(remaining());
    return;
  }
  // Refunds the same totalDistance that release charged, and must read it before pop_back removes
  // the dash.
  setRemaining(remaining() + stepPositions.back().totalDistance);
  setLive(remaining());
  stepPositions.pop_back();
  --currentStepPosition;
  if (auto* l = line.get()) l->UndoLastStep();
  if (stepPositions.empty()) {
    callCanButtons(false);
    isReadyToMove = false;  // nothing left to launch
  }
  if (numberOfDashesCreated) numberOfDashesCreated->Add(-1);
}

// ------------------------------------------------------------------ running

void PlayerLineDragPathing::nextDash() {
  hasStartedMovement = false;
  ++currentStepPosition;
  bounceIndex = 0;
  // From here on GetFutureStep returns before it can call this again, so the event fires once per
  // run of the chain.
  if (currentStepPosition >= int(stepPositions.size())) onPathDone.invoke();
}

Vec3 PlayerLineDragPathing::GetFutureStep(float speed) {
  const Vec3 here = entity().position();
  for (;;) {
    // Tested on every round, since nextDash moves the index and its listeners may change the
    // chain.
    if (currentStepPosition >= int(stepPositions.size())) return here;
    const StepPosition& step = stepPositions[size_t(currentStepPosition)];
    if (bounceIndex >= int(step.bouncePoints.size()) - 1) {
      nextDash();
      continue;
    }
    break;
  }
  const StepPosition& step = stepPositions[size_t(currentStepPosition)];
  // nextDash clears the flag, so the sound plays once per dash and not again at its bounces.
  if (!hasStartedMovement) {
    playDashSound(step.IsLong());
    hasStartedMovement = true;
  }
  const Vec3 a = step.bouncePoints[size_t(bounceIndex)];
  const Vec3 g = step.bouncePoints[size_t(bounceIndex) + 1] - a;
  const Vec3 target = here + g.normalized() * (time().fixedDeltaTime * speed);
  // A zero-length segment (a dash drawn without moving, accepted on the last crumbs of stamina) has
  // no direction: it is finished at once instead of holding the runner in place for ever.
  const bool degenerate = g.sqrLength() <= 1e-12f;
  // Progress is measured from the segment's start: with a CurrentDistance of 3, a target 2.9 away
  // is returned, while one at 3.1 ends the segment and the runner stays put for this call.
  if (!degenerate && Vec3::distance(a, target) <= step.CurrentDistance(bounceIndex)) return target;
  // Three points make two segments: index 0 moves on to 1 as a bounce, and index 1 ends the dash.
  if (bounceIndex < int(step.bouncePoints.size()) - 2) {
    ++bounceIndex;
    OnBounceExcecuted.invoke();
  } else {
    nextDash();
  }
  return here;
}

void PlayerLineDragPathing::playDashSound(bool isLong) {
  AbstractAudioHolder* clip = isLong ? longDashSoundClip : shortDashSoundClip;
  if (SoundEffectPlayer* sfx = soundEffect.get()) sfx->PlayEffect(clip);
  // Listeners get the clip even when the entity has no sound player.
  onDashSound.invoke(clip);
}

// camera, graphicRaycaster and soundEffect are not registered, because Setup looks them up at run
// time.
DL_REGISTER_TYPE(PlayerLineDragPathing, Component) {
  using P = PlayerLineDragPathing;
  t.field("playerInformation", &P::playerInformation);
  t.field("gameStateVariable", &P::gameStateVariable);
  t.field("remainingStamina", &P::remainingStamina);
  t.field("staminaPerUnit", &P::staminaPerUnit);
  t.field("baseStamina", &P::baseStamina);
  t.field("liveStaminaValue", &P::liveStaminaValue);
  t.field("stepPositions", &P::stepPositions);
  t.field("hasStartedMovement", &P::hasStartedMovement);
  t.field("currentStepPosition", &P::currentStepPosition);
  t.field("bounceIndex", &P::bounceIndex);
  t.field("wallAvoidanceAmount", &P::wallAvoidanceAmount);
  t.field("obstacleMask", &P::obstacleMask);
  t.field("isReadyToMove", &P::isReadyToMove);
  t.field("hasPressedDown", &P::hasPressedDown);
  t.field("touchPoint", &P::touchPoint);
  t.field("pullDirection", &P::pullDirection);
  t.field("isDragging", &P::isDragging);
  t.field("timer", &P::timer);
  t.field("minimumDistance", &P::minimumDistance);
  t.field("waitTimeForInput", &P::waitTimeForInput);
  t.field("numberOfDashesCreated", &P::numberOfDashesCreated);
  t.field("OnCanUndo", &P::OnCanUndo);
  t.field("OnCanMoveButton", &P::OnCanMoveButton);
  t.field("OnPathCreated", &P::OnPathCreated);
  t.field("OnPressTooShort", &P::OnPressTooShort);
  t.field("line", &P::line);
  t.field("pointer", &P::pointer);
  t.field("longDashSoundClip", &P::longDashSoundClip);
  t.field("shortDashSoundClip", &P::shortDashSoundClip);
  t.field("isMovementTutorial", &P::isMovementTutorial);
  t.field("OnBounceExcecuted", &P::OnBounceExcecuted);
  t.method("UndoLastStep", &P::UndoLastStep);
  t.method("LaunchMovement", &P::LaunchMovement);
  t.method("ResetPathing", &P::ResetPathing);
  t.method("GrantExtraStamina", &P::GrantExtraStamina);
}

}  // namespace dl
