// The main menu's controller: play, the two store links, and the quit dialog the back key brings up.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace hotel {

template <class T>
class ClassBuilder;

class MainScene : public Behaviour {
public:
    static void reflect(ClassBuilder<MainScene>& c);

    Ref<SceneObject> QuitGame;

    void onStart() override;
    void onFrame(float dt) override;
    void onfuncbtn();

private:
    void OnBackKeyPressed();
};

// The store page links of the menu, on the app store host of the game's settings.
std::string appDetailsUrl();
std::string developerPageUrl();

}  // namespace hotel
