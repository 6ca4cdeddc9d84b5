// Swings its object between two turning points by writing its body's angular velocity every frame.
// The turning points are in the measure of a rotation quaternion's z: sin(angle / 2).
#pragma once

#include "platform/core/behaviour.h"

namespace hotel {

template <class T>
class ClassBuilder;
class Body;

class PendulumScript : public Behaviour {
public:
    static void reflect(ClassBuilder<PendulumScript>& c);

    float moveSpeed = 0;   // degrees per second
    float leftangle = 0;   // lower turning point
    float rightangle = 0;  // upper turning point

    void onStart() override;
    void onFrame(float dt) override;
    void Move();
    void changeMoveDir();

private:
    float rotationZ() const;  // z of the world rotation as a quaternion

    Ref<Body> rb;
    bool movingClockwise = true;
};

}  // namespace hotel
