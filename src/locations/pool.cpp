/*
 * Plays a piano sound for the pressed key, and on the way out swaps panel8 for panel1.
 */
#include "locations/pool.h"

#include <string>

#include "audio/sound_manager.h"
#include "platform/scene_io/reflect.h"
#include "scene_flow/restaurant.h"
#include "platform/core/selected_control.h"

namespace hotel {

void pool::reflect(ClassBuilder<pool>& c) {
    c.method("onPianobtn", &pool::onPianobtn).method("onbtn", &pool::onbtn);
}
HOTEL_REGISTER(pool, "pool");

void pool::onPianobtn() {
    // The key number is found by trying the names "Button1" to "Button11". Key 6 gives (6 - 1) % 4
    // + 1 = 2 and key 11 gives 3; note 4, from keys 4 and 8, falls to the default branch.
    for (int key = 1; key <= 11; ++key) {
        if (!selectedIs("Button" + std::to_string(key))) continue;
        switch (noteOfKey(key)) {
            case 1: SoundManager::Instance()->PlayPiano1Sound(); break;
            case 2: SoundManager::Instance()->PlayPiano2Sound(); break;
            case 3: SoundManager::Instance()->PlayPiano3Sound(); break;
            default: SoundManager::Instance()->PlayPiano4Sound(); break;
        }
    }
}

void pool::onbtn() {
    leavePlace(false);
    start(wait());
}

Sequence pool::wait() {
    return switchPanelsAfterASecond({{&restaurant::panel8, false}, {&restaurant::panel1, true}});
}

}  // namespace hotel
