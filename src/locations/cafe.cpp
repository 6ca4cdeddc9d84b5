/*
 * Leads out of the cafe: the press handler tells the two exits apart by the selected control's
 * name, calls leavePlace() and starts a sequence that hides panel2 and shows panel3 or panel1.
 */
#include "locations/cafe.h"

#include "platform/scene_io/reflect.h"
#include "scene_flow/restaurant.h"
#include "platform/core/selected_control.h"

namespace hotel {

void Cafe::reflect(ClassBuilder<Cafe>& c) { c.method("onfuncbtn", &Cafe::onfuncbtn); }
HOTEL_REGISTER(Cafe, "Cafe");

void Cafe::onfuncbtn() {
    if (selectedIs("corridorButton")) {
        leavePlace();
        start(wait());
    }
    if (selectedIs("dwnStairButton")) {
        leavePlace();
        start(wait1());
    }
}

Sequence Cafe::wait() {
    return switchPanelsAfterASecond({{&restaurant::panel2, false}, {&restaurant::panel3, true}});
}

Sequence Cafe::wait1() {
    return switchPanelsAfterASecond({{&restaurant::panel2, false}, {&restaurant::panel1, true}});
}

}  // namespace hotel
