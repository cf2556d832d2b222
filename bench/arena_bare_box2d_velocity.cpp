// The arena's shared workload on bare Box2D with bodies moved by velocity, the plain use of the
// library and the limit the game is measured against (see ArenaBareLoop.h).
// Usage: bench_arena_bare_box2d_velocity [--runs R] [FRAMES] [N...]
#include "ArenaBareLoop.h"

DL_BARE_COUNT_ALLOCATIONS

int main(int argc, char** argv) { return bare::run(bare::Move::Velocity, argc, argv); }
