// A list of behaviour methods to call by name, set in scene files (button clicks, pointer events).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hotel {

struct MethodInfo;

struct EventCall {
    Ref<Component> target;
    std::string targetPath;
    std::string className;
    std::string methodName;
    std::string text;  // the argument of a method that takes a text
    const MethodInfo* method = nullptr;
};

using EventList = std::vector<EventCall>;

// Calls each entry in order; each call is caught and logged on its own, so one broken entry
// does not stop the next.
void invokeAll(const EventList& list, const char* what);

}  // namespace hotel
