/*
 * Lets a grown-up change the choices held by ParentsChoices for music, sounds and asking first.
 * onfuncbtn handles the controls by name: the corner's button opens the panel through GrownUpGate,
 * while a toggle writes the opposite of the current choice. The switches keep no on or off flag
 * here; showChoices repaints them from ParentsChoices.
 */
#include "scene_flow/parents_corner.h"

#include "audio/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"
#include "ads/grown_up_gate.h"
#include "ads/parents_choices.h"
#include "platform/core/selected_control.h"

namespace hotel {

void ParentsCorner::reflect(ClassBuilder<ParentsCorner>& c) {
    c.field("panel", &ParentsCorner::panel)
        .field("musicSwitch", &ParentsCorner::musicSwitch)
        .field("soundsSwitch", &ParentsCorner::soundsSwitch)
        .field("askSwitch", &ParentsCorner::askSwitch)
        .method("onfuncbtn", &ParentsCorner::onfuncbtn)
        .method("Close", &ParentsCorner::Close);
}
HOTEL_REGISTER(ParentsCorner, "ParentsCorner");

namespace {
SpriteId switchLook(bool on) { return SpriteId{on ? "parents_switch_on" : "parents_switch_off"}; }
}  // namespace

void ParentsCorner::onfuncbtn() {
    auto& choices = ParentsChoices::of(engine());
    // Every control of the corner answers with a click (heard only while sounds are on).
    for (const char* control : {"parentsButton", "musicToggle", "soundsToggle", "askToggle", "parentsClose"})
        if (selectedIs(control)) SoundManager::Instance()->PlayClickSound();
    if (selectedIs("parentsButton")) {
        // The corner changes what the child hears and whether the ways out ask: always a grown-up's.
        GrownUpGate::ask([corner = Ref<ParentsCorner>(this)] {
            // The answer may come after the corner has gone, so the link is tested before use.
            if (corner) corner->showChoices();
        }, /*always=*/true);
    }
    if (selectedIs("musicToggle")) choices.setMusic(!choices.music());
    if (selectedIs("soundsToggle")) choices.setSounds(!choices.sounds());
    if (selectedIs("askToggle")) choices.setAskFirst(!choices.askFirst());
    if (selectedIs("parentsClose")) Close();
    // Repaints after a toggle: if music was on, it is off by now and its switch takes
    // "parents_switch_off". A closed panel is skipped because showChoices would open it again, so
    // a tap on parentsClose ends with it hidden.
    if (panel->activeSelf()) showChoices();
}

void ParentsCorner::showChoices() {
    auto& choices = ParentsChoices::of(engine());
    panel->setActive(true);
    musicSwitch->setSprite(switchLook(choices.music()));
    soundsSwitch->setSprite(switchLook(choices.sounds()));
    askSwitch->setSprite(switchLook(choices.askFirst()));
}

void ParentsCorner::Close() { panel->setActive(false); }

}  // namespace hotel
