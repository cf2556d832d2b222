// The tutorial world, played by the bot: it taps what the tutorial waits a tap for, draws one dash
// exactly onto a ring it must reach, and presses UNDO once when the undo lesson asks for it. Enemies
// are left to the round's own play.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Button.h"
#include "game/HelperScripts/EventSystem/EventListener.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"
#include "game/Objects/Tutorials/FeatureTutorials.h"
#include "tools/autoplay/Autoplayer.h"

namespace dl::autoplay {

namespace {
constexpr const char* kTutorialScene = "Tutorial";
}  // namespace

bool Autoplayer::playTutorial(Engine& engine) {
  if (phase_ != Phase::Idle || clock_ < nextTutorialTap_) return false;
  if (engine.sceneByName(kFadeScene).valid()) return false;  // the cover of a scene change takes no taps
  // A line or a message waiting for a tap.
  for (Entity* e : engine.findAllWithTag(kTutorialTapTag)) {
    auto* b = e->getComponent<Button>();
    if (!b || !b->isInteractable()) continue;
    if (engine.findByPath(e->path()) != e) continue;  // another open scene's entity answers that path first
    finger_->click(e->path());
    nextTutorialTap_ = clock_ + 0.35;
    return true;
  }
  if (!planner_ || !player_.get() || state_->value != GameState::Planning) return false;
  if (levelStarted_ && !levelStarted_->value) return false;
  // The undo lesson: one dash drawn, then taken back. Without a dash there is nothing to take back
  // (and no lesson to look for: the scene walk is most of a planning frame's cost).
  if (planner_->stepPositions.empty()) return false;
  // Only the tutorial world teaches it: every other round skips the scene walk.
  if (!engine.sceneByName(kTutorialScene).valid()) return false;
  for (ControlsTutorial* c : engine.findComponents<ControlsTutorial>()) {
    EventListener* undo = c->OnUndo.get();
    if (!undo || !undo->isActiveAndEnabled()) continue;
    if (planner_->stepPositions.empty()) return false;  // draw one first (the normal planning)
    finger_->click(kUndoPath);
    nextTutorialTap_ = clock_ + 0.6;
    return true;
  }
  return false;
}

// A ring to reach: one straight dash that ends on it, then the launch.
bool Autoplayer::aimAtTutorialTarget(Engine& engine) {
  Entity* ring = nullptr;
  for (Entity* e : engine.findAllWithTag(kTutorialTargetTag)) ring = e;
  Entity* player = player_.get();
  Camera2D* cam = Camera2D::main();
  if (!ring || !player || !cam) return false;
  if (!planner_->stepPositions.empty()) {
    requestLaunch();
    return true;
  }
  const Vec3 d = ring->position() - player->position();
  Vec2 dir{d.x, d.y};
  const float len = std::min(dir.length(), planner_->MaxPullDistance());
  if (len < 0.3f) return false;
  dir = dir * (len / dir.length());
  const float ppu = cam->pixelsPerUnit();
  Vec2 press;
  if (!choosePressPoint(Vec2{dir.x * ppu, -dir.y * ppu}, press)) {
    nextActionAt_ = clock_ + 0.2;
    return true;
  }
  dragDir_ = Vec3{dir.x, dir.y, 0};
  pressPx_ = press;
  finger_->press(press);
  ++stats_.dragsStarted;
  committedAtPress_ = planner_->stepPositions.size();
  dragFrame_ = 0;
  phase_ = Phase::Holding;
  phaseStart_ = clock_;
  return true;
}

}  // namespace dl::autoplay
