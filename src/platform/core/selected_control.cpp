/*
 * Asks the current engine's event system for its selection, testing for null before reading the
 * name.
 */
#include "platform/core/selected_control.h"

#include "platform/core/engine.h"
#include "platform/core/event_system.h"

namespace hotel {

bool selectedIs(const std::string& name) {
    const SceneObject* s = Engine::current().events().selected();
    return s && s->name() == name;
}

}  // namespace hotel
