/*
 * A press of the lamp's button toggles light and bulb together, and switching on also starts a
 * countdown that puts them out.
 */
#include "scene_flow/demo_lamp.h"

#include "platform/core/engine.h"
#include "platform/core/event_system.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void DemoLamp::reflect(ClassBuilder<DemoLamp>& c) {
    c.field("light", &DemoLamp::light)
        .field("bulb", &DemoLamp::bulb)
        .field("offAfter", &DemoLamp::offAfter)
        .state("isOn", &DemoLamp::isOn)
        .state("presses", &DemoLamp::presses)
        .method("onfuncbtn", &DemoLamp::onfuncbtn);
}
HOTEL_REGISTER(DemoLamp, "DemoLamp");

void DemoLamp::onfuncbtn() {
    if (engine().events().selectedName() != "lampButton") return;
    ++presses;
    isOn = !isOn;
    light->setActive(isOn);
    // The unlit bulb keeps an alpha of about 0.02 instead of 0.
    bulb->setAlpha(isOn ? 1.0f : 5.0f / 255.0f);
    if (isOn) start(switchOffLater());
}

// Sets the off state outright instead of toggling, so a lamp already switched off stays off.
Sequence DemoLamp::switchOffLater() {
    co_await wait(offAfter);
    isOn = false;
    light->setActive(false);
    bulb->setAlpha(5.0f / 255.0f);
}

}  // namespace hotel
