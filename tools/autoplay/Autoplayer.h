#pragma once
// A bot that plays the real round through the scripted finger only. It reads the game (round state,
// the creature and its planner, the enemies, stamina) to decide, and acts with press / hold / drag /
// release, the launch button by UI path (a double tap when the button does not answer), and the end
// screen's retry button (reloading the round scene when no retry answers), so long runs play many rounds.
//
// It is an engine module added after the input module: its input hook runs after the frame's input
// stage, so what it queues is seen by the game at the next stage, exactly like a real finger.
// Everything it decides comes from its own seeded generator and the game's state, so a seeded headless
// run is reproducible.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/platform/Random.h"

namespace dl {
class Asset;
class Entity;
class GameStateVariable;
class BoolVariable;
class PlayerLineDragPathing;
class DeathController;
class ScriptedInput;
}  // namespace dl

namespace dl::autoplay {

struct AutoplayStats {
  int roundsStarted = 0;
  int roundsEnded = 0;
  int dragsStarted = 0;
  int dashesDrawn = 0;     // dashes the planner committed
  int dashesRejected = 0;  // drags released that the planner refused
  int launchRequests = 0;  // launch button clicks and double taps
  int doubleTaps = 0;
  int launches = 0;        // Planning -> Moving, whoever launched (button, double tap, spent stamina)
  int retries = 0;         // retry button clicks
  int reloads = 0;         // round scene reloads when no retry answered
  double kills = 0;
  double score = 0;
  double bestScore = 0;
  int livesLost = 0;
};

class Autoplayer : public EngineModule {
 public:
  // Press point candidates keep this far from the window's edges (pixels).
  static constexpr float kEdgeMargin = 24;
  static constexpr double kMinHoldSeconds = 0.45;  // the planner rejects presses shorter than 0.4 s
  static constexpr int kDragFrames = 4;
  static constexpr double kEndScreenWait = 1.5;     // before clicking retry
  static constexpr double kSettleSeconds = 1.4;     // an ended round counts once its end screen has shown
  static constexpr double kRetryTimeout = 6.0;      // then the round scene is reloaded
  static constexpr const char* kLaunchPath = "Canvas/HUD/Launch";
  static constexpr const char* kRetryPath = "Canvas/Panel/Buttons/Retry";
  // The tutorial world: what waits for a tap, the rings to reach, its undo button.
  static constexpr const char* kTutorialTapTag = "TutorialTap";
  static constexpr const char* kTutorialTargetTag = "TutorialTarget";
  static constexpr const char* kUndoPath = "Canvas/HUD/Undo";
  static constexpr const char* kFadeScene = "FadeOver";

  explicit Autoplayer(uint64_t seed);

  // Plays in the input stage, after the input module: it feeds the scripted finger.
  void attach(Engine& engine) override;
  void play(Engine& engine);

  const AutoplayStats& stats() const { return stats_; }
  // Rounds ended whose end screen has had time to compute and show the results.
  int settledRounds() const {
    return stats_.roundsEnded - (phase_ == Phase::EndScreen && clock_ - phaseStart_ < kSettleSeconds ? 1 : 0);
  }
  // The report's "autoplay" section: counters, totals and the rounds so far.
  nlohmann::json report() const;

 private:
  enum class Phase { Idle, Holding, Dragging, Releasing, WaitLaunch, DoubleTap, EndScreen };
  struct RoundRecord {
    double score = 0, kills = 0;
    double overallScore = -1;  // the end screen's overall score, once it was computed
    int livesLost = 0;
    double seconds = 0;
    int bestCombo = 0;         // the round's highest combo (kills in one chain)
    std::string ending;        // what ended it: "clock", "lives", "moves" or "other"
    std::string screen;        // the end screen that opened: "GameOver", "Victory" (empty until known)
  };
  struct Tracked {  // an enemy's last seen position, for its speed
    Handle<Entity> enemy;
    Vec2 pos;
    Vec2 velocity;  // world units per second at full world speed
    Vec2 anchor;    // where the current measuring stretch began
    float worldTime = 0;
  };

  void bind(Engine& engine);
  void observe(Engine& engine);
  void act(Engine& engine);
  void plan(Engine& engine);
  void startDash(Engine& engine);
  bool playTutorial(Engine& engine);         // AutoplayTutorial.cpp
  bool aimAtTutorialTarget(Engine& engine);
  void requestLaunch();
  void endScreen(Engine& engine);
  void finishRound();
  bool choosePressPoint(Vec2 dragPixels, Vec2& out);
  Vec2 dragEndPixel() const;
  double readValue(const Asset* a) const;
  double readScore() const;
  void abortGesture();
  void trackEnemies(Engine& engine, double dt);
  std::string endingNow() const;

  Random rng_;
  ScriptedInput* finger_ = nullptr;
  GameStateVariable* state_ = nullptr;
  BoolVariable* levelStarted_ = nullptr;
  std::vector<const Asset*> scoreValues_;  // live score values of the round ("Score", "CurrentScore")
  const Asset* overallValue_ = nullptr;     // "OverallScore", computed by the end screen
  double overallAtEnd_ = 0;
  double lastLive_ = 0;   // the live score last read: a drop means the round reset it
  double lastKills_ = 0;  // likewise for the kill count
  const Asset* killsValue_ = nullptr;
  const Asset* livesValue_ = nullptr;
  const Asset* comboMaxValue_ = nullptr;
  const Asset* movesValue_ = nullptr;
  const Asset* maxMovesValue_ = nullptr;
  const Asset* killedByTime_ = nullptr;
  const Asset* worldRatio_ = nullptr;  // the planning slow-down of enemy motion
  bool bound_ = false;
  std::vector<Tracked> tracked_;
  std::vector<Tracked> trackedNext_;  // the next frame's list, built here and swapped in
  std::vector<Entity*> enemies_;      // this frame's enemies

  Handle<Entity> player_;
  PlayerLineDragPathing* planner_ = nullptr;  // valid while player_ is
  DeathController* death_ = nullptr;
  std::string roundScene_;

  Phase phase_ = Phase::Idle;
  double clock_ = 0;
  double phaseStart_ = 0;
  double nextActionAt_ = 0;
  int dragFrame_ = 0;
  int tapStep_ = 0;
  Vec2 pressPx_;
  Vec3 dragDir_;             // world drag vector of the dash being drawn
  size_t committedAtPress_ = 0;
  int releaseCheck_ = 0;      // input stages until a released drag is judged
  int dashesThisPhase_ = 0;  // most dashes to draw before launching in this planning phase
  bool noTargetLeft_ = false;  // the last aim found no enemy the chain does not strike already
  float runnerSpeed_ = 12;     // the creature's run speed, for leading moving enemies
  bool retried_ = false;
  double nextTutorialTap_ = 0;

  int prevState_ = -1;
  size_t prevSteps_ = 0;
  double prevLives_ = 0;
  bool livesKnown_ = false;
  RoundRecord current_;
  double roundStartClock_ = 0;
  bool roundOpen_ = false;
  std::vector<RoundRecord> rounds_;
  AutoplayStats stats_;
};

}  // namespace dl::autoplay
