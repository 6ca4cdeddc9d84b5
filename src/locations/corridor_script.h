// The upstairs corridor: four lamps, three guest-room doors with their entries, and the stairs down.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace hotel {

template <class T>
class ClassBuilder;

class CorridorScript : public Behaviour {
public:
    static void reflect(ClassBuilder<CorridorScript>& c);

    Ref<SceneObject> lamp1, lamp2, lamp3, lamp4;
    Ref<SceneObject> door1, door2, door3;
    Ref<SceneObject> room1btn, room2btn, room3btn;

    void onfuncbtn();

private:
    void toggleDoor(Ref<SceneObject>& door, bool& open, Ref<SceneObject>& entry);
    Sequence wait();   // into room 1
    Sequence wait1();  // into room 2
    Sequence wait2();  // into room 3
    Sequence wait3();  // down to the cafe

    bool lamp1light = true;
    bool lamp2light = true;
    bool lamp3light = true;
    bool lamp4light = true;
    bool door1Open = false;
    bool door2Open = false;
    bool door3Open = false;
};

}  // namespace hotel
