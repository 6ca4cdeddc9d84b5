/*
 * Registers the component and exposes its down, up and click target lists as fields for scene
 * files.
 */
#include "platform/ui/pointer_events.h"

#include "platform/scene_io/reflect.h"

namespace hotel {

void PointerEvents::reflect(ClassBuilder<PointerEvents>& c) {
    c.field("down", &PointerEvents::down).field("up", &PointerEvents::up).field("click", &PointerEvents::click);
}
HOTEL_REGISTER(PointerEvents, "PointerEvents");

}  // namespace hotel
