// What the event system asks of a control that takes presses. The controls of the ui floor (buttons,
// pointer-event relays) implement it, so that the event system knows none of them.
#pragma once

namespace hotel {

class PressHandler {
public:
    // A button: a press on it makes its object the selected control.
    virtual bool selectsControl() const { return false; }
    virtual void pressed() {}
    virtual void released() {}
    virtual void clicked() {}

protected:
    PressHandler() = default;
    PressHandler(const PressHandler&) = default;
    PressHandler& operator=(const PressHandler&) = default;
    ~PressHandler() = default;
};

}  // namespace hotel
