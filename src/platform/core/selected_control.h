// The selected-control name that every control handler tests, read afresh for each test.
#pragma once

#include <string>

namespace hotel {

// True when the engine's selected control is named exactly `name` (case-sensitive); false when none is.
bool selectedIs(const std::string& name);

}  // namespace hotel
