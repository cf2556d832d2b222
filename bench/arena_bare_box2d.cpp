// The arena's shared workload on bare Box2D with bodies placed at their next position every step
// (see ArenaBareLoop.h). Usage: bench_arena_bare_box2d [--runs R] [FRAMES] [N...]
#include "ArenaBareLoop.h"

DL_BARE_COUNT_ALLOCATIONS

int main(int argc, char** argv) { return bare::run(bare::Move::Position, argc, argv); }
