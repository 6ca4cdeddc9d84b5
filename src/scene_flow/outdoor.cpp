/*
 * Runs the street scene from one button handler and a per-frame look at the back key. onfuncbtn
 * compares the selected control's name: door taps swap two door objects, the enter button loads
 * the restaurant scene, and the lamp buttons go through toggleLamp, which keeps one flag per lamp
 * in step with its lights.
 */
#include "scene_flow/outdoor.h"

#include "audio/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/scene_io/reflect.h"
#include "platform/core/selected_control.h"
#include "platform/services/app_services.h"

namespace hotel {

void outdoor::reflect(ClassBuilder<outdoor>& c) {
    c.field("opendoor", &outdoor::opendoor)
        .field("closedoor", &outdoor::closedoor)
        .field("enter", &outdoor::enter)
        .field("lamplight1", &outdoor::lamplight1)
        .field("lamplight2", &outdoor::lamplight2)
        .field("lamplight3", &outdoor::lamplight3)
        .field("lamplight4", &outdoor::lamplight4)
        .state("lamplight1On", &outdoor::lamplight1On)
        .state("lamplight2On", &outdoor::lamplight2On)
        .state("lamplight3On", &outdoor::lamplight3On)
        .state("lamplight4On", &outdoor::lamplight4On)
        .method("onfuncbtn", &outdoor::onfuncbtn);
}
HOTEL_REGISTER(outdoor, "outdoor");

void outdoor::onStart() { engine().app().setResolution(1440, 720, true); }

void outdoor::onFrame(float) { OnBackKeyPressed(); }

void outdoor::OnBackKeyPressed() {
    if (engine().input().backThisFrame()) engine().loadScene("main");
}

void outdoor::toggleLamp(Ref<SceneObject>& lamp, bool& on, int lights) {
    SoundManager::Instance()->PlaylightSwitchSound();
    // The old state is read from the flag, not from the children, so the lamp's lights change
    // together. With `lights` 2, children 0 and 1 are set; the lamp must have at least that many.
    const bool wasOn = on;
    for (int i = 0; i < lights; ++i) lamp->child(static_cast<std::size_t>(i)).setActive(!wasOn);
    on = !wasOn;
}

void outdoor::onfuncbtn() {
    // The closed door was tapped, so it opens: the two door objects trade places and the way in
    // appears with the open one. The branch below undoes all three.
    if (selectedIs("closedoor")) {
        SoundManager::Instance()->PlayOpenDoorSound();
        opendoor->setActive(true);
        closedoor->setActive(false);
        enter->setActive(true);
    }
    if (selectedIs("opendoor")) {
        SoundManager::Instance()->PlayCloseDoorSound();
        opendoor->setActive(false);
        closedoor->setActive(true);
        enter->setActive(false);
    }
    if (selectedIs("enterButton")) {
        SoundManager::Instance()->PlayClickSound();
        engine().loadScene("RestaurantScene");
    }
    // The first button carries no number, so "lampButton (1)" belongs to lamplight2 and
    // "lampButton (3)" to lamplight4.
    if (selectedIs("lampButton")) toggleLamp(lamplight1, lamplight1On, 1);
    if (selectedIs("lampButton (1)")) toggleLamp(lamplight2, lamplight2On, 1);
    if (selectedIs("lampButton (2)")) toggleLamp(lamplight3, lamplight3On, 2);
    if (selectedIs("lampButton (3)")) toggleLamp(lamplight4, lamplight4On, 2);
}

}  // namespace hotel
