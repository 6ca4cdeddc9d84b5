#include "play/bond.h"

#include "platform/animation/animation_player.h"
#include "platform/core/scene_object.h"
#include "platform/scene_io/reflect.h"
#include "platform/audio/audio_source.h"
#include "scene_flow/child_fixes.h"
#include "scene_flow/restaurant.h"

namespace hotel {

HOTEL_REGISTER(bond, "bond");

void bond::onStart() {
    // A prop with a voice of its own (the cuckoo) calls as it starts to wiggle.
    if (childFixes())
        if (auto* voice = object().get<AudioSource>()) voice->play();
    runOnHub(*this, wait(Ref<bond>(this)));
}

Sequence bond::wait(Ref<bond> self) {
    self.label("wiggling prop");
    co_await hotel::wait(kWiggleSeconds);
    self->object().ref<AnimationPlayer>().label("animation player")->setEnabled(false);
}

}  // namespace hotel
