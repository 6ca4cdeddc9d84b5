// A pressable control: on release over it, calls its click targets; a disabled button ignores presses.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/press_handler.h"

namespace hotel {

template <class T>
class ClassBuilder;

class Button final : public Component, public PressHandler {
public:
    static void reflect(ClassBuilder<Button>& c);

    EventList onClick;

    void dump(JsonOut entry) const override;
    bool selectsControl() const override { return true; }
    void clicked() override { invokeAll(onClick, "click"); }
};

}  // namespace hotel
