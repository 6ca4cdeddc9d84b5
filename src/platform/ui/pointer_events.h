// Routes pointer down, up and click on its object to behaviour methods by name, on any object.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/press_handler.h"

namespace hotel {

template <class T>
class ClassBuilder;

class PointerEvents : public Component, public PressHandler {
public:
    static void reflect(ClassBuilder<PointerEvents>& c);

    EventList down;
    EventList up;
    EventList click;

    void pressed() override { invokeAll(down, "pointer down"); }
    void released() override { invokeAll(up, "pointer up"); }
    void clicked() override { invokeAll(click, "click"); }
};

}  // namespace hotel
