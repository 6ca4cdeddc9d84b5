// The selected-control name that every control handler tests, read afresh for each test.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace hotel {

// True when the engine's selected control is named exactly `name` (case-sensitive); false when none is.
inline bool selectedIs(const std::string& name) {
    const SceneObject* s = Engine::current().events().selected();
    return s && s->name() == name;
}

}  // namespace hotel
