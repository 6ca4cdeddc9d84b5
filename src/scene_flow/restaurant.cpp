/*
 * Holds the hotel's shared panels and grid state, and the steps other behaviours use to leave a
 * place. onfuncbtn opens and closes the character grid; leavePlace closes an open grid and sends
 * the active panels down, and switchPanelsAfterASecond then changes which panels are shown. These
 * helpers look the hub up through Instance() at each use, and runOnHub starts a sequence there so
 * that it does not depend on the caller staying active.
 */
#include "scene_flow/restaurant.h"

#include "ads/ad_manager.h"
#include "audio/sound_manager.h"
#include "platform/animation/animation_player.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/single_instance.h"
#include "platform/scene_io/reflect.h"
#include "platform/core/selected_control.h"
#include "platform/services/app_services.h"

namespace hotel {

void restaurant::reflect(ClassBuilder<restaurant>& c) {
    c.field("panel1", &restaurant::panel1)
        .field("panel2", &restaurant::panel2)
        .field("panel3", &restaurant::panel3)
        .field("panel4", &restaurant::panel4)
        .field("panel5", &restaurant::panel5)
        .field("panel6", &restaurant::panel6)
        .field("panel8", &restaurant::panel8)
        .field("dressboy", &restaurant::dressboy, kDresses)
        .field("dressGirl", &restaurant::dressGirl, kDresses)
        .field("dressfemale", &restaurant::dressfemale, kDresses)
        .field("dressMale", &restaurant::dressMale, kDresses)
        .field("shoeboy", &restaurant::shoeboy, kBoyShoes)
        .field("shoeGirl", &restaurant::shoeGirl, kShoes)
        .field("shoefemale", &restaurant::shoefemale, kShoes)
        .field("shoeMale", &restaurant::shoeMale, kShoes)
        .field("sleevesboy", &restaurant::sleevesboy)
        .field("sleevesGirl", &restaurant::sleevesGirl)
        .field("sleevesfemale", &restaurant::sleevesfemale)
        .field("sleevesMale", &restaurant::sleevesMale)
        .field("grid", &restaurant::grid)
        .field("loading", &restaurant::loading)
        .field("sleep", &restaurant::sleep)
        .field("sleep1", &restaurant::sleep1)
        .field("gridOpen", &restaurant::gridOpen)
        .method("onfuncbtn", &restaurant::onfuncbtn);
}
HOTEL_REGISTER(restaurant, "restaurant");

Ref<restaurant> restaurant::Instance() { return SingleInstance<restaurant>::get("restaurant instance"); }

// Hands out pointers to the members themselves, so they are valid only while this hub exists.
std::array<Ref<SceneObject>*, 7> restaurant::panels() {
    return {&panel1, &panel2, &panel3, &panel4, &panel5, &panel6, &panel8};
}

void restaurant::onStart() {
    engine().app().setResolution(1440, 720, true);
    engine().input().setMultiTouch(false);
    // A scene without an ad manager still starts, since the link is tested first.
    if (auto ads = AdManager::Instance()) ads->bannerShow();
}

void restaurant::onfuncbtn() {
    if (!selectedIs("characterButton")) return;
    SoundManager::Instance()->PlaygridSound();
    const bool wasOpen = gridOpen;
    playState(*grid, wasOpen ? "gridClose" : "gridOpen");
    gridOpen = !wasOpen;
    // Only an opening is timed; closing leaves the last opening's time in place.
    if (gridOpen) gridOpenedAt_ = engine().time();
}

void playState(SceneObject& object, const std::string& state) {
    object.ref<AnimationPlayer>().label("animation player")->play(state);
}

// The steps are taken by value because the coroutine keeps its own copy across the wait; a
// reference to the caller's vector could dangle by then. The steps {&restaurant::panel1, false}
// and {&restaurant::panel2, true} hide the first panel, then show the second.
Sequence switchPanelsAfterASecond(std::vector<PanelSwitch> steps) {
    co_await wait(1.0);
    for (const PanelSwitch& step : steps) (restaurant::Instance().operator->()->*step.panel)->setActive(step.show);
}

void runOnHub(Behaviour& owner, Sequence sequence) {
    if (auto hub = restaurant::Instance()) hub->start(std::move(sequence));
    else owner.start(std::move(sequence));
}

void leavePlace(bool click) {
    if (click) SoundManager::Instance()->PlayClickSound();
    // With the grid already closed the click is all that happens, so a second call in a row does
    // not replay the animations.
    if (!restaurant::Instance()->gridOpen) return;
    playState(*restaurant::Instance()->grid, "gridClose");
    for (auto* panel : restaurant::Instance()->panels())
        if ((*panel)->activeInTree()) playState(**panel, "ReceptionDown");
    restaurant::Instance()->gridOpen = false;
}

}  // namespace hotel
