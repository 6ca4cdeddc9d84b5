#include "locations/reception_script.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"
#include "scene_flow/restaurant.h"
#include "scene_flow/selected_control.h"

namespace hotel {

void ReceptionScript::reflect(ClassBuilder<ReceptionScript>& c) {
    c.field("Money", &ReceptionScript::Money)
        .field("Money1", &ReceptionScript::Money1)
        .field("ParentObj", &ReceptionScript::ParentObj)
        .field("ATM_Machine", &ReceptionScript::ATM_Machine)
        .state("thumb_Impression", &ReceptionScript::thumb_Impression)
        .state("pressCount", &ReceptionScript::pressCount)
        .method("onfuncbtn", &ReceptionScript::onfuncbtn)
        .method("onPointerUp", &ReceptionScript::onPointerUp);
}
HOTEL_REGISTER(ReceptionScript, "ReceptionScript");

void ReceptionScript::onfuncbtn() {
    for (int digit = 1; digit <= 10; ++digit)
        if (selectedIs("Digit" + std::to_string(digit))) digitKey(digit);
    if (selectedIs("Enter")) enterKey();

    if (selectedIs("poolButton")) {
        leavePlace();
        start(wait());
    }
    if (selectedIs("upStairsButton")) {
        leavePlace();
        start(wait1());
    }
    if (selectedIs("outdoorButton")) {
        leavePlace();
        engine().loadScene("outdoorScene");
    }
}

Sequence ReceptionScript::wait() {
    return switchPanelsAfterASecond({{&restaurant::panel1, false}, {&restaurant::panel8, true}});
}

Sequence ReceptionScript::wait1() {
    return switchPanelsAfterASecond({{&restaurant::panel1, false}, {&restaurant::panel2, true}});
}

// The cash machine's operations come with the cash machine itself.
void ReceptionScript::digitKey(int) {}
void ReceptionScript::enterKey() {}
void ReceptionScript::onPointerUp() {}

}  // namespace hotel
