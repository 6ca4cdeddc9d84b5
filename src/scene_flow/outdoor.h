// The street in front of the hotel: the door, four street lamps, the way in, and back to the menu.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace hotel {

template <class T>
class ClassBuilder;

class outdoor : public Behaviour {
public:
    static void reflect(ClassBuilder<outdoor>& c);

    Ref<SceneObject> opendoor;
    Ref<SceneObject> closedoor;
    Ref<SceneObject> enter;
    Ref<SceneObject> lamplight1;
    Ref<SceneObject> lamplight2;
    Ref<SceneObject> lamplight3;
    Ref<SceneObject> lamplight4;

    void onStart() override;
    void onFrame(float dt) override;
    void onfuncbtn();

private:
    void OnBackKeyPressed();
    // Plays the switch, then shows the lamp's first `lights` children if it was off, hides them if on.
    static void toggleLamp(Ref<SceneObject>& lamp, bool& on, int lights);

    bool lamplight1On = false;
    bool lamplight2On = false;
    bool lamplight3On = false;
    bool lamplight4On = false;
};

}  // namespace hotel
