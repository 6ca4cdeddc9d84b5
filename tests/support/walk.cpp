/*
 * Presses one fixed chain of controls and returns as soon as the wanted place is asked for, so the
 * harness has to stand at the reception when this starts.
 */
#include "support/walk.h"

#include <string>

namespace hotel::test {

void walkTo(Harness& h, Place place, double step) {
    auto go = [&](const std::string& control) {
        h.press(control);
        h.advance(step);
    };
    switch (place) {
        case Place::Reception: return;
        case Place::Pool:
            go("poolButton");
            h.advance(1.1);
            h.back();
            return;
        case Place::Cafe: go("upStairsButton"); return;
        default: break;
    }
    go("upStairsButton");
    go("corridorButton");
    if (place == Place::Corridor) return;
    // Only the guest rooms get this far: Room2 gives "2", so door2Button is pressed, then room2.
    const std::string n = place == Place::Room1 ? "1" : place == Place::Room2 ? "2" : "3";
    h.press("door" + n + "Button");
    go("room" + n);
}

}  // namespace hotel::test
