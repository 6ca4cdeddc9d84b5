// The body component: its fields, and the requests it hands to the physics world.
#include "platform/physics/body.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/json_slot_access.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_fields.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

namespace {
// Box2D turns in radians and the component speaks degrees: a spin of 2 radians per second reads as
// about 114.6.
constexpr float kDegrees = 180.0f / kPi;
}

void Body::reflect(ClassBuilder<Body>& c) {
    c.field("bodyType", &Body::type_)
        .field("gravityScale", &Body::gravityScale_, kScaleRange)
        .field("freezeRotation", &Body::freezeRotation_)
        .field("freezePositionX", &Body::freezeX_)
        .field("freezePositionY", &Body::freezeY_)
        .field("velocity", &Body::velocity_, kVelocityRange)
        .field("angularVelocity", &Body::angularVelocity_, kSpinRange)
        .field("kinematicContacts", &Body::kinematicContacts_)
        .field("welded", &Body::welded_);
}
HOTEL_REGISTER(Body, "Body");

Body::~Body() {
    if (world_) world_->forget(*this);
}

void Body::onAttached() {
    world_ = PhysicsWorld::of(engine());
    // While these flags are set, the getters answer from the fields and not from the b2Body, so
    // the starting values can be read back at once.
    velocitySet_ = angularVelocitySet_ = true;  // the scene's starting velocities
    if (world_) world_->add(*this);
}

void Body::onDetached() {
    if (world_) world_->remove(*this);
}

void Body::onLiveChanged(bool) {
    if (welded_ && world_) world_->weldedLiveChanged(*this);
}

// The body leaves the world under its old welded state and joins again under the new one, so the
// flag flips between the two calls. Out of a world only the flag changes.
void Body::setWelded(bool welded) {
    if (welded == welded_) return;
    PhysicsWorld* world = world_;
    if (world) world->remove(*this);
    welded_ = welded;
    if (world) {
        // Put back from the local copy, so add finds world_ set whatever remove did with it.
        world_ = world;
        asked_ = true;
        world->add(*this);
    }
}

// Packs the three flags into one set: a frozen x axis and a frozen rotation give 1 | 4 = 5.
Freeze Body::constraints() const {
    Freeze f = Freeze::None;
    if (freezeX_) f = f | Freeze::PositionX;
    if (freezeY_) f = f | Freeze::PositionY;
    if (freezeRotation_) f = f | Freeze::Rotation;
    return f;
}

// Replaces the whole set and adds nothing to it: Position (3) freezes both axes and frees the
// rotation, None frees all three.
void Body::setConstraints(Freeze freeze) {
    freezeX_ = freezes(freeze, Freeze::PositionX);
    freezeY_ = freezes(freeze, Freeze::PositionY);
    freezeRotation_ = freezes(freeze, Freeze::Rotation);
    asked_ = true;
}

// A value that was set but not yet taken over wins over the simulated one, so a caller reads back
// what it has just set. Without a b2Body the field is all there is.
Vec2 Body::velocity() const {
    if (b2_ && !velocitySet_) {
        const b2Vec2 v = b2_->GetLinearVelocity();
        return {v.x, v.y};
    }
    return velocity_;
}

void Body::setVelocity(Vec2 v) {
    velocity_ = v;
    velocitySet_ = true;
}

float Body::angularVelocity() const {
    if (b2_ && !angularVelocitySet_) return b2_->GetAngularVelocity() * kDegrees;
    return angularVelocity_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    angularVelocitySet_ = true;
}

float Body::mass() const { return world_ ? world_->massOf(*this) : 0.0f; }

void Body::dump(JsonOut slot) const {
    nlohmann::json& entry = jsonOf(slot);
    entry["body"] = {{"type", bodyTypeName(type_)},
                     {"gravityScale", gravityScale_},
                     {"frozenRotation", freezeRotation_},
                     {"simulated", simulated()}};
    // Written only when true; a dump without the key means the body is not welded.
    if (welded_) entry["body"]["welded"] = true;
}

}  // namespace hotel
