// The arena benchmark of the real game for 10, 100, 1000 and 3000 enemies, one table (the same work as
// `dashline --bench arena --enemies N --frames F`, each count in a fresh game), with heap allocations
// counted over the measured frames. Usage: bench_arena_bench [FRAMES] [N...];
// ARENA_POINTER=mouse drags with the mouse, ARENA_RULES=round plays the round's own rules,
// ARENA_TRACE_ALLOCS=K prints the stacks of the first K allocations in measured frames.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "tools/bench/ArenaBench.h"

int main(int argc, char** argv) {
  long frames = argc > 1 ? std::atol(argv[1]) : 3000;
  std::vector<int> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10, 100, 1000, 3000};
  std::printf("%8s %12s %12s %12s %10s %10s %10s\n", "enemies", "CPU us", "wall us", "allocs/frame", "contacts", "ray hits",
              "overlaps");
  for (int n : counts) {
    dl::app::Options o;
    o.headless = true;
    o.hasSeed = true;
    o.seed = 1;
    o.bench = "arena";
    o.benchEnemies = n;
    o.frames = frames;
    o.dataDir = "/tmp/dashline-arena-bench";
    if (const char* p = std::getenv("ARENA_POINTER")) o.benchPointer = p;
    if (const char* r = std::getenv("ARENA_RULES")) o.benchRules = r;
    {
      dl::app::Game game(o);
      if (game.run(argv[0]) != 0) return 1;
    }
    const auto& r = dl::bench::lastArenaBench();
    const auto& last = r.runs.back();
    std::printf("%8d %12.2f %12.2f %12.3f %10llu %10llu %10llu\n", n, r.medianCpuUs, r.medianWallUs,
                last.allocationsPerFrame, static_cast<unsigned long long>(last.contacts),
                static_cast<unsigned long long>(last.rayHits), static_cast<unsigned long long>(last.overlaps));
  }
  return 0;
}
