#include "locations/cafe.h"

#include "platform/reflect.h"
#include "scene_flow/restaurant.h"
#include "scene_flow/selected_control.h"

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
    co_await hotel::wait(1.0);
    restaurant::Instance()->panel2->setActive(false);
    restaurant::Instance()->panel3->setActive(true);
}

Sequence Cafe::wait1() {
    co_await hotel::wait(1.0);
    restaurant::Instance()->panel2->setActive(false);
    restaurant::Instance()->panel1->setActive(true);
}

}  // namespace hotel
