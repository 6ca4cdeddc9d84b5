// The physics world of a harness's engine, for the tests that count its steps and read its bodies.
#pragma once

#include "platform/physics/physics_world.h"
#include "support/harness.h"

namespace hotel::test {

inline PhysicsWorld& world(Harness& h) { return *PhysicsWorld::of(h.engine()); }

}  // namespace hotel::test
