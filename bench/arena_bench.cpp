// The arena benchmark of the real game for 10, 100, 1000 and 3000 enemies (the same work as
// `dashline --headless --bench arena --enemies N --frames F`), with heap allocations counted over the
// measured frames. Usage: bench_arena_bench [FRAMES] [N...]; ARENA_POINTER=mouse drags with the mouse.
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tools/bench/ArenaBench.h"
#include "app/Game.h"
#include "app/Options.h"

namespace {
std::atomic<uint64_t> gAllocations{0};
uint64_t allocations() { return gAllocations.load(std::memory_order_relaxed); }

// ARENA_TRACE_ALLOCS=K prints the call stacks of the first K allocations made in measured frames.
long gTraceLeft = -1;
bool gInTrace = false;
void traceAllocation(std::size_t n) {
  if (gTraceLeft < 0) {
    const char* v = std::getenv("ARENA_TRACE_ALLOCS");
    gTraceLeft = v ? std::atol(v) : 0;
  }
  if (gTraceLeft == 0 || gInTrace) return;
  gInTrace = true;
  --gTraceLeft;
  void* frames[24];
  int k = backtrace(frames, 24);
  std::fprintf(stderr, "--- allocation of %zu bytes\n", n);
  backtrace_symbols_fd(frames, k, 2);
  gInTrace = false;
}
}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (dl::bench::measuringFrames) traceAllocation(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  long frames = argc > 1 ? std::atol(argv[1]) : 600;
  std::vector<int> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10, 100, 1000, 3000};
  dl::bench::allocationCounter = &allocations;
  std::printf("%8s %14s %14s %14s %12s %12s\n", "enemies", "min us/frame", "median us", "allocs/frame", "wall hits", "ray hits");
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
    {
      dl::app::Game game(o);
      if (game.run(argv[0]) != 0) return 1;
    }
    const auto& r = dl::bench::lastArenaBench();
    const auto& last = r.runs.back();
    std::printf("%8d %14.2f %14.2f %14.2f %12llu %12llu\n", n, r.minUs, r.medianUs, last.allocationsPerFrame,
                static_cast<unsigned long long>(last.wallContacts), static_cast<unsigned long long>(last.rayHits));
  }
  return 0;
}
