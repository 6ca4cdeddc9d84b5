#include "play/bond.h"

#include "platform/animation/animation_player.h"
#include "platform/core/scene_object.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

HOTEL_REGISTER(bond, "bond");

void bond::onStart() { start(wait()); }

Sequence bond::wait() {
    co_await hotel::wait(kWiggleSeconds);
    object().ref<AnimationPlayer>().label("animation player")->setEnabled(false);
}

}  // namespace hotel
