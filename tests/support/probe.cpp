/*
 * Gives tests small behaviours that record what the engine does to them. Probe toggles another
 * object, runs timed sequences and destroys itself, while its counters and time stamps show how
 * far each action got. Dragger exposes drag counts, and FingerFollower moves its object with the
 * finger and switches its body type. All three are registered by name, and their reflected members
 * are listed in each reflect.
 */
#include "support/probe.h"

#include "platform/core/engine.h"
#include "platform/core/event_system.h"
#include "platform/core/input.h"
#include "platform/physics/body.h"
#include "platform/scene_io/reflect.h"
#include "platform/services/log.h"

namespace hotel::test {

// fired and stepFinished are not registered here.
void Probe::reflect(ClassBuilder<Probe>& c) {
    c.field("target", &Probe::target)
        .field("picture", &Probe::picture)
        .field("delay", &Probe::delay)
        .field("quiet", &Probe::quiet)
        .state("pokes", &Probe::pokes)
        .state("afterPokes", &Probe::afterPokes)
        .state("seenSelected", &Probe::seenSelected)
        .method("poke", &Probe::poke)
        .method("readSelected", &Probe::readSelected)
        .method("startTimer", &Probe::startTimer)
        .method("startSelfHider", &Probe::startSelfHider)
        .method("destroySelf", &Probe::destroySelf);
}
HOTEL_REGISTER(Probe, "Probe");

void Dragger::reflect(ClassBuilder<Dragger>& c) {
    c.state("begins", &Dragger::begins).state("steps", &Dragger::steps).state("ends", &Dragger::ends);
}
HOTEL_REGISTER(Dragger, "Dragger");

void FingerFollower::reflect(ClassBuilder<FingerFollower>& c) {
    c.field("kinematicWhileCarried", &FingerFollower::kinematicWhileCarried).state("finger", &FingerFollower::finger);
}
HOTEL_REGISTER(FingerFollower, "FingerFollower");

// Sets the body type on every step, so a change made in between is overridden by the next one.
void FingerFollower::onDragStep(const PointerData& d) {
    finger = d.world;
    object().setWorldPosition(d.world);
    object().ref<Body>()->setType(kinematicWhileCarried ? BodyType::Kinematic : BodyType::Dynamic);
}

// Makes the body dynamic whichever type it was carried with, and doubles its gravity, so it falls
// once let go.
void FingerFollower::onDragEnd(const PointerData&) {
    object().ref<Body>()->setType(BodyType::Dynamic);
    object().ref<Body>()->setGravityScale(2);
}

void Probe::note(const char* what) {
    if (!quiet) engine().log().info("probe " + object().name() + " " + what);
}

// Counts on both sides of the toggle: if setActive throws, pokes is one ahead of afterPokes. The
// target must be set.
void Probe::poke() {
    ++pokes;
    target->setActive(!target->activeSelf());
    ++afterPokes;
}

void Probe::readSelected() { seenSelected = engine().events().selectedName(); }

void Probe::startTimer() { start(timer()); }

// Records three times, so the gaps between them can be compared with the delay: with a delay of
// 0.5, about 0, 0.5 and 1 s after the first, each wait ending on a frame.
Sequence Probe::timer() {
    fired.push_back(engine().time());
    co_await wait(delay);
    fired.push_back(engine().time());
    co_await wait(delay);
    fired.push_back(engine().time());
}

void Probe::startSelfHider() { start(selfHider()); }

Sequence Probe::selfHider() {
    co_await wait(delay);
    object().setActive(false);
    stepFinished = true;  // the running step goes on after its object is hidden
    co_await wait(delay);
    fired.push_back(engine().time());  // never: the sequence stops at the wait above
}

void Probe::destroySelf() {
    engine().destroy(object());
    ++pokes;  // still safe: the memory lives until the end of the frame
}

}  // namespace hotel::test
