#pragma once
// The arena benchmark: the real round scene (10 x 18 walls) with N single-direction enemies bouncing off
// the walls (not off each other), while the creature plans: one drag held for the whole run whose
// direction turns by a fixed angle every frame at a fixed length, so the reflected dash is recomputed
// every frame. Physics steps at 0.02 s, frames at 1/60 s, a warm-up, then the measured frames.
// Without the round scene it measures the same walls and enemies in a scene of its own (no planning).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace dl::bench {

struct ArenaBenchConfig {
  std::string scene = "Round";  // empty: the bare arena of walls and enemies
  int enemies = 100;
  long frames = 1000;
  int warmupFrames = 300;
  int runs = 3;
  uint64_t seed = 1;
  float enemyRadius = 0.3f;
  float enemySpeed = 3;
  float wallClearance = 0.5f;
  float turnDegreesPerFrame = 7;
  float dragLength = 40;
  float frameDt = 1.0f / 60.0f;
  float physicsStep = 0.02f;
  bool mousePointer = false;  // drag with the primary mouse button instead of a touch
};

struct ArenaBenchRun {
  double usPerFrame = 0;
  uint64_t wallContacts = 0;  // enemy-wall contacts begun during the measured frames
  uint64_t rayHits = 0;       // wall contacts of the reflected dashes, summed over the measured frames
  double allocationsPerFrame = -1;  // when an allocation counter is installed
  double stepsPerFrame = 0;         // physics steps per measured frame
};

struct ArenaBenchResult {
  bool ok = false;
  bool planning = false;  // the creature's planner was driven
  std::vector<ArenaBenchRun> runs;
  double minUs = 0, medianUs = 0;
};

// Set by a benchmark program that counts heap allocations (operator new); read around the measured frames.
inline uint64_t (*allocationCounter)() = nullptr;
// True while the measured frames run (an allocation tracer reports only those).
inline bool measuringFrames = false;

ArenaBenchResult runArenaBench(Engine& engine, const ArenaBenchConfig& config);
void printArenaBench(const ArenaBenchConfig& config, const ArenaBenchResult& result);
// The result of the last runArenaBench in this process.
const ArenaBenchResult& lastArenaBench();

}  // namespace dl::bench
