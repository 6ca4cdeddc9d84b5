// Routes pointer down, up and click on its object to behaviour methods by name, on any object.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace hotel {

template <class T>
class ClassBuilder;

class PointerEvents : public Component {
public:
    static void reflect(ClassBuilder<PointerEvents>& c);

    EventList down;
    EventList up;
    EventList click;
};

}  // namespace hotel
