/*
 * Turns a press in the corridor into a change of look or of place, choosing the action by the
 * selected control's name. Lamps and doors are toggles: each pairs a scene object with a bool
 * member, and the two have to change together or the next press goes the wrong way. The room
 * entries and the stairs call leavePlace() and then start a sequence that swaps panel3 for the
 * target panel.
 */
#include "locations/corridor_script.h"

#include "audio/sound_manager.h"
#include "locations/toggle_look.h"
#include "platform/scene_io/reflect.h"
#include "scene_flow/restaurant.h"
#include "platform/core/selected_control.h"

namespace hotel {

void CorridorScript::reflect(ClassBuilder<CorridorScript>& c) {
    c.field("lamp1", &CorridorScript::lamp1)
        .field("lamp2", &CorridorScript::lamp2)
        .field("lamp3", &CorridorScript::lamp3)
        .field("lamp4", &CorridorScript::lamp4)
        .field("door1", &CorridorScript::door1)
        .field("door2", &CorridorScript::door2)
        .field("door3", &CorridorScript::door3)
        .field("room1btn", &CorridorScript::room1btn)
        .field("room2btn", &CorridorScript::room2btn)
        .field("room3btn", &CorridorScript::room3btn)
        .state("lamp1light", &CorridorScript::lamp1light)
        .state("lamp2light", &CorridorScript::lamp2light)
        .state("lamp3light", &CorridorScript::lamp3light)
        .state("lamp4light", &CorridorScript::lamp4light)
        .state("door1Open", &CorridorScript::door1Open)
        .state("door2Open", &CorridorScript::door2Open)
        .state("door3Open", &CorridorScript::door3Open)
        .method("onfuncbtn", &CorridorScript::onfuncbtn);
}
HOTEL_REGISTER(CorridorScript, "CorridorScript");

// The three arguments must belong to the same door. The entry is active while the door is open, so
// a closed door takes its room button away with it. With open == false a press lights the door
// picture and activates the entry; the next press undoes both.
void CorridorScript::toggleDoor(Ref<SceneObject>& door, bool& open, Ref<SceneObject>& entry) {
    if (open) {
        SoundManager::Instance()->PlayCloseDoorSound();
        showSwitchedOff(*door);
        open = false;
        entry->setActive(false);
    } else {
        SoundManager::Instance()->PlayOpenDoorSound();
        showSwitchedOn(*door);
        open = true;
        entry->setActive(true);
    }
}

void CorridorScript::onfuncbtn() {
    // The control names run one behind the members: the unnumbered name is lamp1 and
    // "lamplightImage3" is lamp4. The lamp flags start as true, so the first press dims a lamp.
    if (selectedIs("lamplightImage")) toggleLight(lamp1, lamp1light);
    if (selectedIs("lamplightImage1")) toggleLight(lamp2, lamp2light);
    if (selectedIs("lamplightImage2")) toggleLight(lamp3, lamp3light);
    if (selectedIs("lamplightImage3")) toggleLight(lamp4, lamp4light);
    if (selectedIs("door1Button")) toggleDoor(door1, door1Open, room1btn);
    if (selectedIs("door2Button")) toggleDoor(door2, door2Open, room2btn);
    if (selectedIs("door3Button")) toggleDoor(door3, door3Open, room3btn);
    if (selectedIs("room1")) {
        leavePlace();
        start(wait());
    }
    if (selectedIs("room2")) {
        leavePlace();
        start(wait1());
    }
    if (selectedIs("room3")) {
        leavePlace();
        start(wait2());
    }
    if (selectedIs("dwnStairButton")) {
        leavePlace();
        start(wait3());
    }
}

Sequence CorridorScript::wait() {
    return switchPanelsAfterASecond({{&restaurant::panel3, false}, {&restaurant::panel4, true}});
}

Sequence CorridorScript::wait1() {
    return switchPanelsAfterASecond({{&restaurant::panel3, false}, {&restaurant::panel5, true}});
}

Sequence CorridorScript::wait2() {
    return switchPanelsAfterASecond({{&restaurant::panel3, false}, {&restaurant::panel6, true}});
}

Sequence CorridorScript::wait3() {
    // The panel to show is listed before the one to hide here, the reverse of the other three
    // sequences.
    return switchPanelsAfterASecond({{&restaurant::panel2, true}, {&restaurant::panel3, false}});
}

}  // namespace hotel
