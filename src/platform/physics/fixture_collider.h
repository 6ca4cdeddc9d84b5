// The collider a Box2D fixture was made for (kept in its user data), for the physics layer's own sources.
#pragma once

#include <box2d/box2d.h>

#include "platform/physics/collider.h"

namespace hotel {

inline Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

}  // namespace hotel
