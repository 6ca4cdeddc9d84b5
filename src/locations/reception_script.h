// The reception: the ways up to the cafe, to the pool and out to the street, and the cash machine
// (thumb pad, keypad, pay-out of two notes, back to waiting six seconds after Enter).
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
    // Hides the entry screen and empties its four digit slots.
    void _Reset();

private:
    Sequence wait();   // to the pool
    Sequence wait1();  // upstairs to the cafe
    Sequence Wait();   // the pay-out: screens and keys back to waiting

    void digitKey(int keypadChild);
    void enterKey();
    void payOut(Ref<SceneObject>& note);

    // The machine's parts, in their order in ATM_Machine.
    SceneObject& idleScreen();
    SceneObject& entryScreen();
    SceneObject& payoutScreen();
    SceneObject& keypad();
    SceneObject& thumbPad();
    void setKeyEnabled(SceneObject& key, bool enabled);
    void setDigitKeysEnabled(bool enabled);
    void setEnterEnabled(bool enabled);

    bool thumb_Impression = false;
    int pressCount = 0;
};

}  // namespace hotel
