/*
 * Turns a body back and forth at constant speed: each frame the direction is chosen from the
 * current rotation, then written out as a signed angular velocity.
 */
#include "play/pendulum_script.h"

#include <cmath>
#include <numbers>

#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void PendulumScript::reflect(ClassBuilder<PendulumScript>& c) {
    c.state("rb", &PendulumScript::rb)
        .field("moveSpeed", &PendulumScript::moveSpeed)
        .field("leftangle", &PendulumScript::leftangle)
        .field("rightangle", &PendulumScript::rightangle)
        .state("movingClockwise", &PendulumScript::movingClockwise);
}
HOTEL_REGISTER(PendulumScript, "PendulumScript");

void PendulumScript::onStart() {
    rb = object().ref<Body>();
    rb.label("rb");
    movingClockwise = true;
}

void PendulumScript::onFrame(float) { Move(); }

// At 30 degrees this gives sin(15°), about 0.259, and at -30 degrees about -0.259.
float PendulumScript::rotationZ() const {
    const double radians = object().worldRotation() * std::numbers::pi / 180.0;
    return static_cast<float>(std::sin(radians / 2));
}

// Between the turning points neither test holds and the direction is kept, which relies on
// leftangle being below rightangle.
void PendulumScript::changeMoveDir() {
    if (rotationZ() > rightangle) movingClockwise = false;
    if (rotationZ() < leftangle) movingClockwise = true;
}

void PendulumScript::Move() {
    changeMoveDir();
    rb->setAngularVelocity(movingClockwise ? moveSpeed : -moveSpeed);
}

}  // namespace hotel
