#include "scene_flow/loading_scene.h"

#include "platform/core/scene_object.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void LoadingScene::reflect(ClassBuilder<LoadingScene>& c) {
    c.field("Progressbar", &LoadingScene::Progressbar).state("myProgress", &LoadingScene::myProgress);
}
HOTEL_REGISTER(LoadingScene, "LoadingScene");

void LoadingScene::onActivate() {
    start(LoadAsynchronously());
    myProgress = 0;
    Progressbar->setFill(0);
}

Sequence LoadingScene::LoadAsynchronously() {
    co_await wait(0.5);
    // Single precision on purpose: twenty steps of 0.05f end just above 1, so the bar reads full.
    while (myProgress < 1.0f) {
        myProgress += 0.05f;
        Progressbar->setFill(myProgress);
        co_await wait(0.05);
    }
    co_await wait(1.0);
    object().setActive(false);
}

}  // namespace hotel
