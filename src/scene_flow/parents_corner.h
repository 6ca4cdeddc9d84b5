// The parents' corner of the menu: a small, quiet control that asks a grown-up first (always), then shows
// a panel with music on or off, sounds on or off, and whether links and videos ask a grown-up first.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace hotel {

template <class T>
class ClassBuilder;

class ParentsCorner : public Behaviour {
public:
    static void reflect(ClassBuilder<ParentsCorner>& c);

    Ref<SceneObject> panel;
    Ref<Image> musicSwitch;
    Ref<Image> soundsSwitch;
    Ref<Image> askSwitch;

    // "parentsButton", "musicToggle", "soundsToggle", "askToggle" and "parentsClose".
    void onfuncbtn();
    void Close();

private:
    void showChoices();
};

}  // namespace hotel
