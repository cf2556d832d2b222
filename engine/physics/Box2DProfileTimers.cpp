// Box2D times every phase of every step, and every island, for its profile (b2World::GetProfile),
// reading the wall clock each time: a fifth of a small arena's frame. Nothing here reads that profile,
// so the library's timer is defined here as a no-op; the library calls it through its procedure
// linkage table, so this definition is the one its steps use (its profile reads zero).
#include <box2d/b2_timer.h>

b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
