/*
 * Answers what a guest's foot trigger touches by changing the guest two levels up: its body,
 * parent, scale or collider. The tests are independent, so one touch can match several. Floor and
 * jumper count only for the trigger named "shoes", while released items and the stage count for
 * any trigger.
 */
#include "play/triggerfloor.h"

#include "locations/room1.h"
#include "platform/animation/animation_player.h"
#include "platform/core/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_io/reflect.h"
#include "audio/sound_manager.h"
#include "scene_flow/child_fixes.h"
#include "scene_flow/restaurant.h"
#include "play/layers.h"

namespace hotel {

HOTEL_REGISTER(Triggerfloor, "Triggerfloor");

// Looked up at each use and throws when either level is missing, so callers need no null check.
SceneObject& Triggerfloor::character() {
    SceneObject* legs = object().parent();
    SceneObject* character = legs ? legs->parent() : nullptr;
    if (!character) throw BrokenReference("character two levels up", false);
    return *character;
}

void Triggerfloor::onTriggerBegin(const Contact& contact) {
    SceneObject& touched = *contact.other;
    const bool feet = object().name() == "shoes";

    if (feet && touched.compareTag("floor")) {
        character().ref<Body>().label("character body")->setConstraints(Freeze::All);
        if (childFixes()) SoundManager::Instance()->PlayLandingSound();
        runOnHub(*this, wait(Ref<Triggerfloor>(this)));
    }
    if (feet && touched.name() == "jumperImage") {
        character().setParent(&touched);
        touched.ref<AnimationPlayer>().label("jumper animation player")->setEnabled(true);
        // Each landing, not each bounce: the trampoline bounces on by itself once a guest has left it.
        if (childFixes()) SoundManager::Instance()->PlayTrampolineSound();
    }
    if (touched.layer() == layer::kReleased) {  // an item let go, until a contact of it ends
        auto theirs = touched.ref<Collider>().label("touched collider");
        auto mine = object().ref<Collider>().label("foot trigger collider");
        // Only this pair of colliders is ignored, so the item still meets everything else.
        PhysicsWorld::of(engine())->ignore(*theirs, *mine);
    }
    if (touched.name() == "stage") {
        character().setLocalScale({kStageScale, kStageScale});
        character().setParent(&touched);
        // The flag belongs to room1 and not to a guest, so whichever guest steps on a stage sets
        // it.
        room1::isMic = true;
    }
}

// Static and given a Ref because the hub runs it, which lets the wait go on if the trigger is
// hidden. The character is looked up after the wait, not before.
Sequence Triggerfloor::wait(Ref<Triggerfloor> self) {
    self.label("foot trigger");
    co_await hotel::wait(kColliderBackSeconds);
    self->character().ref<BoxCollider>().label("character box collider")->setEnabled(true);
}

}  // namespace hotel
