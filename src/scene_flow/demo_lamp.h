// The demo scene's behaviour: a control that switches a lamp, and a lamp that goes off by itself later.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace hotel {

template <class T>
class ClassBuilder;

class DemoLamp : public Behaviour {
public:
    static void reflect(ClassBuilder<DemoLamp>& c);

    Ref<SceneObject> light;
    Ref<Image> bulb;
    float offAfter = 2.0f;

    void onfuncbtn();

private:
    Sequence switchOffLater();
    bool isOn = false;
    int presses = 0;
};

}  // namespace hotel
