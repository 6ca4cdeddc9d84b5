// The `childFixes` setting: mends that play-testing with children asked for and that change what the
// game's rules do. On unless content/settings.json says "off"; off keeps the rules exactly as written.
#pragma once

#include "platform/core/engine.h"

namespace hotel {

// Read afresh on each use, so a test can switch it before the scene plays.
inline bool childFixes() { return Engine::current().setting("childFixes", "on") != "off"; }

}  // namespace hotel
