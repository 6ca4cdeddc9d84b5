/*
 * Answers the main menu's buttons and the back key. onFrame polls the back key, which only opens
 * the quit dialog; the buttons share onfuncbtn, which tells them apart by the name of the selected
 * control. Ending the game takes a separate yes in that dialog, and the store links hand a
 * callback to the grown-up gate.
 */
#include "scene_flow/main_scene.h"

#include "audio/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/scene_io/reflect.h"
#include "ads/grown_up_gate.h"
#include "platform/core/selected_control.h"
#include "platform/services/app_services.h"

namespace hotel {

void MainScene::reflect(ClassBuilder<MainScene>& c) {
    c.field("QuitGame", &MainScene::QuitGame).method("onfuncbtn", &MainScene::onfuncbtn);
}
HOTEL_REGISTER(MainScene, "MainScene");

namespace {
std::string storeUrl(const char* pathAndQuery) {
    // The host comes from the storeHost setting, with a default when none is set, so both links
    // move together.
    return "https://" + Engine::current().setting("storeHost", "play.google.com") + pathAndQuery;
}
}  // namespace

std::string appDetailsUrl() { return storeUrl("/store/apps/details?id=com.plumvale.kettlebrook"); }
std::string developerPageUrl() { return storeUrl("/store/apps/developer?id=Plumvale+Games"); }

void MainScene::onStart() { engine().app().setResolution(1440, 720, true); }

void MainScene::onFrame(float) { OnBackKeyPressed(); }

void MainScene::OnBackKeyPressed() {
    if (engine().input().backThisFrame()) QuitGame->setActive(true);
}

void MainScene::onfuncbtn() {
    if (selectedIs("playButton")) {
        SoundManager::Instance()->PlayClickSound();
        engine().loadScene("outdoorScene");
    }
    if (selectedIs("yesButton")) {
        engine().app().quit();
        // Where the game cannot end (a web page) the answer shows the menu again.
        if (!engine().app().canQuit()) QuitGame->setActive(false);
    }
    if (selectedIs("noButton")) QuitGame->setActive(false);
    // A store page leaves play: a grown-up is asked first (unless the parents chose otherwise).
    if (selectedIs("rateUsButton")) GrownUpGate::ask([] { Engine::current().app().openUrl(appDetailsUrl()); });
    // The callback captures nothing and finds the engine through Engine::current(), so it does not
    // depend on this menu still existing when it runs.
    if (selectedIs("moreGameButton")) GrownUpGate::ask([] { Engine::current().app().openUrl(developerPageUrl()); });
}

}  // namespace hotel
