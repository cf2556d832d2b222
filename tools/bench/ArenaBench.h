#pragma once
// The arena benchmark: the shared workload, run in the real round scene.
//
// A 10 x 18 arena closed by four walls; N enemies of radius 0.3 at speed 3 from seeded positions and
// headings, bouncing off the walls by the contact normal and passing through each other; every frame
// one reflected ray of length 40 from the arena's centre, its direction turning 7 degrees a frame
// (the creature's planner, dragged by a scripted finger), and one overlap query of radius 1 at the
// centre; physics at 50 Hz inside 60 Hz frames; a warm-up, then the measured frames.
//
// Where the round's own rules differ (the ray starts at the creature's starting place, an enemy's
// travelled direction swings 40 % of the way to its new heading each step, enemies slow down while
// the player plans) `roundRules` plays them instead; the default is the shared workload.
// Without the round scene it measures the same walls and enemies in a scene of its own (no planning).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace dl::bench {

struct ArenaBenchConfig {
  std::string scene = "Round";  // empty: the bare arena of walls and enemies
  int enemies = 100;
  long frames = 3000;
  int warmupFrames = 300;
  int runs = 3;
  uint64_t seed = 1;
  float enemyRadius = 0.3f;
  float enemySpeed = 3;
  float wallClearance = 0.5f;
  float turnDegreesPerFrame = 7;
  float rayLength = 40;
  float overlapRadius = 1;
  float frameDt = 1.0f / 60.0f;
  float physicsStep = 0.02f;
  bool roundRules = false;
  bool mousePointer = false;  // drag with the primary mouse button instead of a touch
};

struct ArenaBenchRun {
  double cpuUsPerFrame = 0;   // process CPU time
  double wallUsPerFrame = 0;
  uint64_t contacts = 0;      // contact pairs begun during the measured frames
  uint64_t rayHits = 0;       // wall contacts of the reflected rays, summed over the measured frames
  uint64_t overlaps = 0;      // colliders found by the overlap queries, summed
  double allocationsPerFrame = -1;  // when an allocation counter is installed
  double stepsPerFrame = 0;         // physics steps per measured frame
  int enemiesMoving = 0;            // enemies in the arena when the measured frames start
  int bodies = 0, shapes = 0;       // physics bodies and Box2D shapes then
};

struct ArenaBenchResult {
  bool ok = false;
  bool planning = false;  // the creature's planner was driven
  std::vector<ArenaBenchRun> runs;
  double minCpuUs = 0, medianCpuUs = 0, medianWallUs = 0;
};

// Set by a program that counts heap allocations (operator new); read around the measured frames.
inline uint64_t (*allocationCounter)() = nullptr;
// True while the measured frames run (an allocation tracer reports only those).
inline bool measuringFrames = false;

ArenaBenchResult runArenaBench(Engine& engine, const ArenaBenchConfig& config);
void printArenaBench(const ArenaBenchConfig& config, const ArenaBenchResult& result);
// The result of the last runArenaBench in this process.
const ArenaBenchResult& lastArenaBench();

}  // namespace dl::bench
