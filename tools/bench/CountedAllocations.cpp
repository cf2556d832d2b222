// Counts every heap allocation of the program that links this file (the executable and the arena
// benchmark program; never a library, since it replaces the global operator new), so the arena
// benchmark can report allocations per measured frame. ARENA_TRACE_ALLOCS=K prints the call stacks
// of the first K allocations made in measured frames.
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "tools/bench/ArenaBench.h"

namespace {

std::atomic<uint64_t> gAllocations{0};
uint64_t allocations() { return gAllocations.load(std::memory_order_relaxed); }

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

void* counted(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (dl::bench::measuringFrames) traceAllocation(n);
  return std::malloc(n ? n : 1);
}

[[maybe_unused]] const bool gInstalled = (dl::bench::allocationCounter = &allocations, true);

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
