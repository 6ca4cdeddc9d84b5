// The reception: the ways up to the cafe, to the pool and out to the street, and the cash machine's keys.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace hotel {

template <class T>
class ClassBuilder;

class ReceptionScript : public Behaviour {
public:
    static void reflect(ClassBuilder<ReceptionScript>& c);

    Ref<SceneObject> Money;
    Ref<SceneObject> Money1;
    Ref<SceneObject> ParentObj;
    std::vector<Ref<SceneObject>> ATM_Machine;

    void onfuncbtn();
    // The cash machine's thumb pad.
    void onPointerUp();

private:
    Sequence wait();   // to the pool
    Sequence wait1();  // upstairs to the cafe
    void digitKey(int digit);
    void enterKey();

    bool thumb_Impression = false;
    int pressCount = 0;
};

}  // namespace hotel
