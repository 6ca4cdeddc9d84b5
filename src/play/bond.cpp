#include "play/bond.h"

#include "platform/animation/animation_player.h"
#include "platform/core/scene_object.h"
#include "platform/scene_io/reflect.h"
#include "scene_flow/restaurant.h"

namespace hotel {

HOTEL_REGISTER(bond, "bond");

void bond::onStart() { runOnHub(*this, wait(Ref<bond>(this))); }

Sequence bond::wait(Ref<bond> self) {
    self.label("wiggling prop");
    co_await hotel::wait(kWiggleSeconds);
    self->object().ref<AnimationPlayer>().label("animation player")->setEnabled(false);
}

}  // namespace hotel
