#include "tools/autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/UiHitTester.h"
#include "engine/render/Camera2D.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "game/Objects/Units/DeathController.h"
#include "tools/autoplay/DashAim.h"

namespace dl::autoplay {
using json = nlohmann::json;

namespace {
// The first of these value assets that exists is the one read.
const Asset* firstAsset(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (const Asset* a = Engine::current().system<AssetDatabase>().find(n)) return a;
  return nullptr;
}
}  // namespace

Autoplayer::Autoplayer(uint64_t seed) : rng_(seed, 0xa070'91a7'e2b0'7711ULL) {}

double Autoplayer::readScore() const {
  double best = 0;
  for (const Asset* a : scoreValues_) best = std::max(best, readValue(a));
  return best;
}

double Autoplayer::readValue(const Asset* a) const {
  if (!a) return 0;
  if (auto* f = dynamic_cast<const FloatVariable*>(a)) return f->value;
  if (auto* i = dynamic_cast<const IntVariable*>(a)) return i->value;
  if (auto* b = dynamic_cast<const BoolVariable*>(a)) return b->value ? 1 : 0;
  return 0;
}

void Autoplayer::bind(Engine& engine) {
  if (!finger_) {
    if (auto* in = engine.module<InputModule>()) finger_ = &in->scripted();
  }
  if (!bound_) {
    auto& db = Engine::current().system<AssetDatabase>();
    state_ = db.get<GameStateVariable>("GameState");
    levelStarted_ = db.get<BoolVariable>("HasLevelStarted");
    overallValue_ = Engine::current().system<AssetDatabase>().find("OverallScore");
    for (const char* n : {"Score", "CurrentScore"})
      if (const Asset* a = Engine::current().system<AssetDatabase>().find(n)) scoreValues_.push_back(a);
    killsValue_ = firstAsset({"Kills", "NumberOfEnemiesKilled"});
    livesValue_ = firstAsset({"PlayerLives", "Lives"});
    comboMaxValue_ = firstAsset({"ComboMax"});
    movesValue_ = firstAsset({"NumberOfMoves"});
    maxMovesValue_ = firstAsset({"MaxNumberOfMoves"});
    killedByTime_ = firstAsset({"WasKilledByTime"});
    worldRatio_ = firstAsset({"PlanningSpeedRatio"});
    bound_ = true;
    if (!state_) log::warn("Autoplay: no GameState value asset; the bot waits");
  }
  if (!player_.get()) {
    planner_ = nullptr;
    death_ = nullptr;
    if (Entity* p = engine.findWithTag("Player")) {
      player_ = Handle<Entity>(p);
      planner_ = p->getComponent<PlayerLineDragPathing>();
      death_ = p->getComponent<DeathController>();
      if (auto* runner = p->getComponent<PlayerStepProgrammerController>()) runnerSpeed_ = runner->MaxSpeed();
      if (p->scene()) roundScene_ = p->scene()->name();
    }
  }
}

void Autoplayer::attach(Engine& engine) {
  engine.addStage(Stage::Input, "autoplay", [this](Engine& e) { play(e); });
}

void Autoplayer::play(Engine& engine) {
  clock_ += engine.time().unscaledDeltaTime;
  bind(engine);
  if (!finger_ || !state_) return;
  trackEnemies(engine, engine.time().deltaTime);
  observe(engine);
  act(engine);
}

// Enemy speeds over a short stretch of world time (the physics steps do not fall on every frame),
// brought to full world speed (planning slows them).
void Autoplayer::trackEnemies(Engine& engine, double dt) {
  const double ratio = worldRatio_ ? readValue(worldRatio_) : 1.0;
  const float worldDt = static_cast<float>(dt * std::max(ratio, 0.0));
  std::vector<Tracked>& next = trackedNext_;  // both lists keep their storage from frame to frame
  next.clear();
  engine.findAllWithTag("Enemy", enemies_);
  for (size_t i = 0; i < enemies_.size(); ++i) {
    Entity* e = enemies_[i];
    // Each enemy is listed once, mostly where it was the frame before: look there first.
    const Tracked* old = i < tracked_.size() && tracked_[i].enemy.get() == e ? &tracked_[i] : nullptr;
    for (size_t k = 0; !old && k < tracked_.size(); ++k)
      if (tracked_[k].enemy.get() == e) old = &tracked_[k];
    Tracked t{old ? old->enemy : Handle<Entity>(e), e->position().xy(), {}, {}};
    t.anchor = t.pos;
    if (old) {
      t.velocity = old->velocity;
      t.anchor = old->anchor;
      t.worldTime = old->worldTime + worldDt;
      if (t.worldTime >= 0.06f) {
        t.velocity = (t.pos - t.anchor) * (1.0f / t.worldTime);
        t.anchor = t.pos;
        t.worldTime = 0;
      }
    }
    next.push_back(t);
  }
  tracked_.swap(next);
}

std::string Autoplayer::endingNow() const {
  if (killedByTime_ && readValue(killedByTime_) > 0) return "clock";
  if (livesValue_ && readValue(livesValue_) <= 0) return "lives";
  if (movesValue_ && maxMovesValue_ && readValue(maxMovesValue_) > 0 && readValue(movesValue_) >= readValue(maxMovesValue_))
    return "moves";
  return "other";
}

// ------------------------------------------------------------------ watching the round

void Autoplayer::observe(Engine& engine) {
  const int now = static_cast<int>(state_->value);
  const bool inRound = now == int(GameState::Planning) || now == int(GameState::Moving) || now == int(GameState::Pause);
  if (inRound && !roundOpen_) {
    roundOpen_ = true;
    ++stats_.roundsStarted;
    current_ = RoundRecord{};
    roundStartClock_ = clock_;
    livesKnown_ = false;
  }
  if (prevState_ == int(GameState::Planning) && now == int(GameState::Moving)) ++stats_.launches;
  if (roundOpen_) {
    const double live = readScore();
    current_.score = live < lastLive_ ? live : std::max(current_.score, live);
    lastLive_ = live;
    const double kills = readValue(killsValue_);
    current_.kills = kills < lastKills_ ? kills : std::max(current_.kills, kills);
    lastKills_ = kills;
    if (livesValue_) {
      double lives = readValue(livesValue_);
      if (livesKnown_ && lives < prevLives_) current_.livesLost += static_cast<int>(std::lround(prevLives_ - lives));
      prevLives_ = lives;
      livesKnown_ = true;
    }
    current_.seconds = clock_ - roundStartClock_;
  }
  // The end screen computes the overall score after the round has ended (until then it holds the last one).
  if (!roundOpen_ && phase_ == Phase::EndScreen && !rounds_.empty() && overallValue_ &&
      readValue(overallValue_) != overallAtEnd_)
    rounds_.back().overallScore = readValue(overallValue_);
  if (!roundOpen_ && phase_ == Phase::EndScreen && !rounds_.empty() && rounds_.back().screen.empty()) {
    for (const char* screen : {"Victory", "GameOver"})
      if (engine.sceneByName(screen).valid()) rounds_.back().screen = screen;
  }
  if (now == int(GameState::GameOver) && prevState_ != int(GameState::GameOver) && roundOpen_) {
    overallAtEnd_ = readValue(overallValue_);
    finishRound();
    abortGesture();
    phase_ = Phase::EndScreen;
    phaseStart_ = clock_;
    retried_ = false;
  }
  // Committed dashes: the planner's list grows by one per accepted dash and empties at each new phase.
  size_t steps = planner_ && player_.get() ? planner_->stepPositions.size() : 0;
  if (steps > prevSteps_) stats_.dashesDrawn += static_cast<int>(steps - prevSteps_);
  prevSteps_ = steps;
  if (prevState_ != now && now == int(GameState::Planning)) {
    dashesThisPhase_ = 4;  // as many as find enemies (and stamina lasts for)
    noTargetLeft_ = false;
    nextActionAt_ = clock_ + rng_.range(0.15f, 0.4f);
  }
  prevState_ = now;
}

void Autoplayer::finishRound() {
  roundOpen_ = false;
  current_.bestCombo = comboMaxValue_ ? static_cast<int>(readValue(comboMaxValue_)) : 0;
  current_.ending = endingNow();
  ++stats_.roundsEnded;
  rounds_.push_back(current_);
}

// ------------------------------------------------------------------ acting

void Autoplayer::abortGesture() {
  if (finger_ && finger_->isPressed()) finger_->release();
}

void Autoplayer::act(Engine& engine) {
  if (phase_ == Phase::EndScreen) {
    endScreen(engine);
    return;
  }
  if (playTutorial(engine)) return;
  const bool canPlan = state_->value == GameState::Planning && planner_ && player_.get() &&
                       (!levelStarted_ || levelStarted_->value) && (!death_ || death_->IsAlive());
  if (!canPlan) {
    releaseCheck_ = 0;  // a launch or a new phase settles the last drag
    // The phase ended under the finger (launched by spent stamina, died, paused): let go and wait.
    if (phase_ != Phase::Idle) {
      abortGesture();
      phase_ = Phase::Idle;
    }
    return;
  }
  switch (phase_) {
    case Phase::Idle:
      if (clock_ >= nextActionAt_ && !aimAtTutorialTarget(engine)) plan(engine);
      break;
    case Phase::Holding:
      // A press over the interface, or one the planner did not take, is dropped.
      if (clock_ - phaseStart_ > 0.05 && !planner_->hasPressedDown) {
        abortGesture();
        phase_ = Phase::Idle;
        nextActionAt_ = clock_ + 0.1;
      } else if (clock_ - phaseStart_ >= kMinHoldSeconds && planner_->timer <= 0) {
        phase_ = Phase::Dragging;
        dragFrame_ = 0;
      } else if (clock_ - phaseStart_ > 3.0) {  // the planner's clock does not run (time stopped)
        abortGesture();
        phase_ = Phase::Idle;
        nextActionAt_ = clock_ + 0.5;
      }
      break;
    case Phase::Dragging: {
      ++dragFrame_;
      const float k = static_cast<float>(dragFrame_) / kDragFrames;
      finger_->moveTo(pressPx_ + (dragEndPixel() - pressPx_) * k);
      if (dragFrame_ >= kDragFrames) phase_ = Phase::Releasing;
      break;
    }
    case Phase::Releasing:
      finger_->moveTo(dragEndPixel());
      finger_->release();
      releaseCheck_ = 3;
      phase_ = Phase::Idle;
      nextActionAt_ = clock_ + rng_.range(0.1f, 0.3f);
      break;
    case Phase::WaitLaunch:
      if (clock_ - phaseStart_ > 0.6) {  // the button did not launch: double tap instead
        phase_ = Phase::DoubleTap;
        tapStep_ = 0;
        phaseStart_ = clock_;
      }
      break;
    case Phase::DoubleTap: {
      Vec2 p;
      if (tapStep_ == 0 && !choosePressPoint({}, p)) p = pressPx_;
      if (tapStep_ == 0 || tapStep_ == 2) finger_->press(tapStep_ == 0 ? p : finger_->position());
      else finger_->release();
      if (tapStep_ == 0) {
        ++stats_.doubleTaps;
        ++stats_.launchRequests;
      }
      if (++tapStep_ >= 4) {
        phase_ = Phase::Idle;
        nextActionAt_ = clock_ + 1.0;
      }
      break;
    }
    case Phase::EndScreen: break;
  }
  // A released drag is judged once the planner has seen the release (one frame after the input stage
  // that applied it; our hook runs before that frame's updates).
  if (releaseCheck_ > 0 && --releaseCheck_ == 0 && planner_->stepPositions.size() <= committedAtPress_)
    ++stats_.dashesRejected;
}

void Autoplayer::plan(Engine& engine) {
  const bool haveDash = planner_->isReadyToMove && !planner_->stepPositions.empty();
  const float left = planner_->MaxPullDistance();
  if (haveDash && (static_cast<int>(planner_->stepPositions.size()) >= dashesThisPhase_ || left < 0.5f)) {
    requestLaunch();
    return;
  }
  startDash(engine);
  // Nothing worth a dash is left for this chain: run what is planned.
  if (phase_ == Phase::Idle && haveDash && noTargetLeft_) requestLaunch();
}

void Autoplayer::requestLaunch() {
  finger_->click(kLaunchPath);
  ++stats_.launchRequests;
  phase_ = Phase::WaitLaunch;
  phaseStart_ = clock_;
}

void Autoplayer::startDash(Engine& engine) {
  Camera2D* cam = Camera2D::main();
  Entity* player = player_.get();
  if (!cam || !player) return;
  const Vec3 start = planner_->stepPositions.empty() ? player->position() : planner_->stepPositions.back().endPoint();
  AimInput in;
  in.start = {start.x, start.y};
  in.maxLength = planner_->MaxPullDistance();
  // Keep the drag inside the window: its length in pixels is bounded by the window's shorter side.
  const float ppu = cam->pixelsPerUnit();
  const Vec2 window = engine.module<InputModule>()->windowSize();
  const float fit = (std::min(window.x, window.y) - 2 * kEdgeMargin) / std::max(ppu, 1e-3f);
  in.maxLength = std::min(in.maxLength, fit);
  // The chain planned so far: its enemies will be struck already, and the runner reaches the new
  // dash only after running it.
  std::vector<Vec2> chain;
  float chainLength = 0;
  for (const StepPosition& st : planner_->stepPositions) {
    for (const Vec3& q : st.bouncePoints) chain.push_back({q.x, q.y});
    chainLength += st.totalDistance;
  }
  const float speed = std::max(1.0f, runnerSpeed_);
  for (Entity* e : engine.findAllWithTag("Enemy")) {
    auto* d = e->getComponent<DeathController>();
    if (d && !d->IsAlive()) continue;
    Vec2 p = e->position().xy();
    Vec2 v{};
    for (const Tracked& t : tracked_)
      if (t.enemy.get() == e) v = t.velocity;
    // Lead it to where it will be when the runner gets there (the run starts about now at full speed).
    const float lead = std::min(1.5f, (chainLength + (p - in.start).length()) / speed);
    const Vec2 at = p + v * lead;
    if (!chain.empty() && distanceToLine(chain, p + v * std::min(1.5f, chainLength / speed)) < in.hitRadius) continue;
    in.targets.push_back(at);
  }
  StepPosition probe;
  auto reflect = [&](Vec2 from, Vec2 dir, std::vector<Vec2>& line) {
    probe.setStartPoint(Vec3{from.x, from.y, 0});
    ReflectedDash dash = planner_->CalculateIntermediateEndpoint(probe, Vec3{dir.x, dir.y, 0});
    line.clear();
    for (const Vec3& q : dash.points) line.push_back({q.x, q.y});
  };
  int hits = 0;
  Vec2 dir = chooseDash(in, rng_, reflect, &hits);
  noTargetLeft_ = hits == 0;
  if (noTargetLeft_ && !planner_->stepPositions.empty()) return;  // the caller launches what is planned
  if (dir.length() < 0.2f) return;
  Vec2 dragPx{dir.x * ppu, -dir.y * ppu};
  Vec2 press;
  if (!choosePressPoint(dragPx, press)) {
    nextActionAt_ = clock_ + 0.2;
    return;
  }
  dragDir_ = Vec3{dir.x, dir.y, 0};
  pressPx_ = press;
  finger_->press(press);
  ++stats_.dragsStarted;
  committedAtPress_ = planner_->stepPositions.size();
  dragFrame_ = 0;
  phase_ = Phase::Holding;
  phaseStart_ = clock_;
}

Vec2 Autoplayer::dragEndPixel() const {
  // The planner measures the drag from the world point under the press; follow the camera's mapping
  // of this frame so a shaking camera still gives the chosen dash.
  Camera2D* cam = Camera2D::main();
  if (!cam || !planner_) return pressPx_;
  Vec3 t = planner_->touchPoint + dragDir_;
  return cam->worldToScreen({t.x, t.y});
}

bool Autoplayer::choosePressPoint(Vec2 dragPixels, Vec2& out) {
  InputModule* in = InputModule::active();
  const Vec2 size = in ? in->windowSize() : Vec2{540, 960};
  const float lo = kEdgeMargin;
  // The press and the drag's end both stay inside the window, the press off the interface.
  const float minX = lo + std::max(0.0f, -dragPixels.x), maxX = size.x - lo - std::max(0.0f, dragPixels.x);
  const float minY = size.y * 0.2f + std::max(0.0f, -dragPixels.y), maxY = size.y * 0.85f - std::max(0.0f, dragPixels.y);
  UiHitTester* ui = uiHitTester(Engine::current());
  for (int attempt = 0; attempt < 12; ++attempt) {
    Vec2 p{minX <= maxX ? rng_.range(minX, maxX) : size.x * 0.5f - dragPixels.x * 0.5f,
           minY <= maxY ? rng_.range(minY, maxY) : size.y * 0.5f - dragPixels.y * 0.5f};
    if (ui && ui->isOverInteractive(p)) continue;
    out = p;
    return true;
  }
  return false;
}

void Autoplayer::endScreen(Engine& engine) {
  if (state_->value != GameState::GameOver) {  // a new round began
    phase_ = Phase::Idle;
    nextActionAt_ = clock_ + 0.3;
    return;
  }
  const double waited = clock_ - phaseStart_;
  if (!retried_ && waited >= kEndScreenWait) {
    Entity* retry = engine.findByPath(kRetryPath);
    if (retry && retry->activeInHierarchy()) {
      finger_->click(kRetryPath);
      ++stats_.retries;
      retried_ = true;
    }
  }
  if (waited >= kRetryTimeout && !roundScene_.empty()) {
    log::info("Autoplay: no retry answered; reloading the round scene '{}'", roundScene_);
    engine.loadSceneAsync(roundScene_, LoadMode::Single);
    ++stats_.reloads;
    phaseStart_ = clock_;
    retried_ = false;
  }
}

json Autoplayer::report() const {
  AutoplayStats s = stats_;
  std::vector<RoundRecord> all = rounds_;
  if (roundOpen_) all.push_back(current_);
  for (const auto& r : all) {
    s.kills += r.kills;
    const double score = r.overallScore >= 0 ? r.overallScore : r.score;
    s.score += score;
    s.bestScore = std::max(s.bestScore, score);
    s.livesLost += r.livesLost;
  }
  json rounds = json::array();
  for (size_t i = 0; i < all.size() && i < 100; ++i)
    rounds.push_back({{"score", all[i].score}, {"overallScore", all[i].overallScore}, {"kills", all[i].kills},
                      {"livesLost", all[i].livesLost}, {"seconds", all[i].seconds}, {"bestCombo", all[i].bestCombo},
                      {"ending", all[i].ending}, {"screen", all[i].screen}});
  return {{"roundsPlayed", s.roundsEnded},
          {"roundsStarted", s.roundsStarted},
          {"roundInProgress", roundOpen_},
          {"score", s.score},
          {"bestScore", s.bestScore},
          {"kills", s.kills},
          {"livesLost", s.livesLost},
          {"dragsStarted", s.dragsStarted},
          {"dashesDrawn", s.dashesDrawn},
          {"dashesRejected", s.dashesRejected},
          {"launchRequests", s.launchRequests},
          {"doubleTaps", s.doubleTaps},
          {"launches", s.launches},
          {"retries", s.retries},
          {"reloads", s.reloads},
          {"rounds", rounds}};
}

}  // namespace dl::autoplay
