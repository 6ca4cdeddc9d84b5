/*
 * Answers presses in a guest room: instruments play a sound, while doors, locker, spotlights and
 * water are toggles, each with its own bool that records the present state. The press handler
 * compares the selected control's name with each known one in turn, and the way out starts a
 * sequence back to the corridor's panel3. The toggle flags belong to the instance, but isMic is
 * shared by all rooms.
 */
#include "locations/room1.h"

#include "audio/sound_manager.h"
#include "locations/toggle_look.h"
#include "platform/animation/animation_player.h"
#include "platform/particles/particle_effect.h"
#include "platform/scene_io/reflect.h"
#include "scene_flow/restaurant.h"
#include "platform/core/selected_control.h"

namespace hotel {

// Nothing in this class sets the flag to true; the press on "mic" uses it up, so one setting gives
// one sound.
bool room1::isMic = false;

void room1::reflect(ClassBuilder<room1>& c) {
    c.field("spotlight1", &room1::spotlight1)
        .field("spotlight3", &room1::spotlight3)
        .field("tap", &room1::tap)
        .field("shower", &room1::shower)
        .field("doorLeft", &room1::doorLeft)
        .field("doorright", &room1::doorright)
        .field("lockerdoorOpen", &room1::lockerdoorOpen)
        .field("lockerdoorClose", &room1::lockerdoorClose)
        .state("spotlight1On", &room1::spotlight1On)
        .state("spotlight3On", &room1::spotlight3On)
        .state("tapOn", &room1::tapOn)
        .state("showerOn", &room1::showerOn)
        .state("doorleft", &room1::doorleft)
        .state("doorRight", &room1::doorRight)
        .state("lockerDoor", &room1::lockerDoor)
        .method("onfuncbtn", &room1::onfuncbtn);
}
HOTEL_REGISTER(room1, "room1");

// The effect is looked up on the source's first child, so that child must carry the
// ParticleEffect. Turning the water on and off makes the same sound.
void room1::toggleWater(Ref<SceneObject>& source, bool& on) {
    SoundManager::Instance()->PlayShowerSound();
    auto water = source->child(0).ref<ParticleEffect>().label("water effect");
    if (on) {
        water->stop();  // drops already out finish their fall
        on = false;
    } else {
        water->play();
        on = true;
    }
}

void room1::onfuncbtn() {
    if (selectedIs("drum")) SoundManager::Instance()->PlayDrumBeatSound();
    if (selectedIs("drum1")) SoundManager::Instance()->PlayDrumBeatSound();
    if (selectedIs("mic") && isMic) {
        SoundManager::Instance()->PlayMicSound();
        isMic = false;
    }
    if (selectedIs("mic1")) SoundManager::Instance()->PlayMic1Sound();
    // Mind the capitals: doorleft is the flag and doorLeft the scene object, while on the right
    // side doorRight is the flag and doorright the object.
    if (selectedIs("doorleft")) {
        const bool open = doorleft;
        auto player = doorLeft->ref<AnimationPlayer>().label("doorLeft animation player");
        if (open) {
            player->play("doorleftClose");
            doorleft = false;
            SoundManager::Instance()->PlayCloseCabinSound();
        } else {
            player->play("doorOpen");
            doorleft = true;
            SoundManager::Instance()->PlayOpenCabinSound();
        }
    }
    if (selectedIs("doorRight")) {
        const bool open = doorRight;
        auto player = doorright->ref<AnimationPlayer>().label("doorright animation player");
        if (open) {
            player->play("doorRightClose");
            doorRight = false;
            SoundManager::Instance()->PlayCloseCabinSound();
        } else {
            // Despite its plain name, this clip is the opening one, the partner of
            // "doorRightClose"; the left door's pair is "doorOpen" and "doorleftClose".
            player->play("doorRight");
            doorRight = true;
            SoundManager::Instance()->PlayOpenCabinSound();
        }
    }
    // The locker is shown by two objects, of which one is active after a press. lockerDoor == true
    // means open, so the first press shows lockerdoorOpen and hides lockerdoorClose.
    if (selectedIs("doorlocker")) {
        if (lockerDoor) {
            lockerdoorOpen->setActive(false);
            lockerdoorClose->setActive(true);
            lockerDoor = false;
            SoundManager::Instance()->PlaylockerCloseDoorSound();
        } else {
            lockerdoorOpen->setActive(true);
            lockerdoorClose->setActive(false);
            lockerDoor = true;
            SoundManager::Instance()->PlaylockerOpenDoorSound();
        }
    }
    // The spotlight flags start as false, so the first press lights them, unlike the corridor
    // lamps. The control "spotlight (2)" belongs to spotlight3.
    if (selectedIs("spotlight")) toggleLight(spotlight1, spotlight1On);
    if (selectedIs("spotlight (2)")) toggleLight(spotlight3, spotlight3On);
    if (selectedIs("tapButton")) toggleWater(tap, tapOn);
    if (selectedIs("showerButton")) toggleWater(shower, showerOn);
    if (selectedIs("roombtn")) {
        leavePlace();
        start(wait());
    }
}

// The corridor opens panel4, panel5 or panel6 depending on the room. Hiding all three lets the
// same exit serve each of them without knowing which one is showing.
Sequence room1::wait() {
    return switchPanelsAfterASecond(
        {{&restaurant::panel4, false}, {&restaurant::panel5, false}, {&restaurant::panel6, false}, {&restaurant::panel3, true}});
}

}  // namespace hotel
