// A guest room: drums, microphones, cabin doors, the locker, spotlights, tap and shower, and the way out.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace hotel {

template <class T>
class ClassBuilder;

class room1 : public Behaviour {
public:
    static void reflect(ClassBuilder<room1>& c);

    // Class-wide: a character has reached a stage since the last voice of "mic" (any room).
    static bool isMic;

    Ref<SceneObject> spotlight1;
    Ref<SceneObject> spotlight3;
    Ref<SceneObject> tap;
    Ref<SceneObject> shower;
    Ref<SceneObject> doorLeft;
    Ref<SceneObject> doorright;
    Ref<SceneObject> lockerdoorOpen;
    Ref<SceneObject> lockerdoorClose;

    void onfuncbtn();

private:
    void toggleWater(Ref<SceneObject>& source, bool& on);
    Sequence wait();

    bool spotlight1On = false;
    bool spotlight3On = false;
    bool tapOn = false;
    bool showerOn = false;
    bool doorleft = false;
    bool doorRight = false;
    bool lockerDoor = false;
};

}  // namespace hotel
