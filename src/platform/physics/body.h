// A 2D rigid body on a scene object: its type, constraints, gravity scale and velocities. The physics world
// simulates it while it is enabled and its object is active in the tree.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

class b2Body;

namespace hotel {

template <class T>
class ClassBuilder;
class PhysicsWorld;
class KinematicCheck;

// Constraints: the position axes and the rotation that the simulation may not change.
enum class Freeze : std::uint8_t { None = 0, PositionX = 1, PositionY = 2, Position = 3, Rotation = 4, All = 7 };
constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool freezes(Freeze set, Freeze part) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(part)) == static_cast<std::uint8_t>(part);
}

class Body final : public Component {
public:
    static void reflect(ClassBuilder<Body>& c);
    Body() = default;
    ~Body() override;

    // Changes take effect at the next step; within a frame the last value set wins.
    BodyType type() const { return type_; }
    void setType(BodyType type) {
        type_ = type;
        asked_ = true;
    }
    Freeze constraints() const;
    void setConstraints(Freeze freeze);
    bool frozenRotation() const { return freezeRotation_; }
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale) {
        gravityScale_ = scale;
        asked_ = true;
    }

    // Units per second, and degrees per second counter-clockwise.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    // From the areas and densities of its colliders.
    float mass() const;
    // In the simulation: enabled, and its object active in the tree.
    bool simulated() const { return live(); }
    void setSimulated(bool on) { setEnabled(on); }
    // A kinematic body that is told of touches with static and kinematic colliders as well, which the
    // simulation leaves out (a carried tool striking something fixed).
    bool kinematicContacts() const { return kinematicContacts_; }
    void setKinematicContacts(bool on) { kinematicContacts_ = on; }
    // Layers (bit n for layer n) whose colliders this body touches without pushing them or being stopped by
    // them, as a touch-only pair would: a thing under a finger carried past shelves and its neighbours.
    // Its contacts with them are still reported.
    std::uint32_t passedLayers() const { return passedLayers_; }
    void setPassedLayers(std::uint32_t layers) { passedLayers_ = layers; }
    bool passes(int layer) const { return layer >= 0 && layer < 32 && ((passedLayers_ >> layer) & 1u) != 0; }

    // Welded: a part of the nearest body above it that is not welded (its carrier), moved with it inside the
    // simulation: its colliders are fixtures of the carrier's body, weightless, and a contact with one of
    // them still reports this body's object as the touched one. Its own type, constraints, gravity and
    // velocities do not apply while it is welded. With no carrier its colliders are fixed in the world.
    bool welded() const { return welded_; }
    void setWelded(bool welded);

    void dump(JsonOut entry) const override;

protected:
    void onAttached() override;
    void onDetached() override;
    void onLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    friend class KinematicCheck;

    BodyType type_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    bool freezeX_ = false;
    bool freezeY_ = false;
    bool kinematicContacts_ = false;
    bool welded_ = false;
    std::uint32_t passedLayers_ = 0;
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;

    // Kept by the world.
    PhysicsWorld* world_ = nullptr;
    b2Body* b2_ = nullptr;
    // So that a body out of the simulation is not even looked at while nothing about it changes: whether
    // its b2Body is enabled, whether a setting was asked for since the last sync, and whether Box2D may
    // have worked its mass out again (to nothing, for a dynamic body without solid area).
    bool inWorld_ = false;
    bool asked_ = true;
    bool massCheck_ = true;
    std::uint64_t syncedVersion_ = 0;  // the object's transform version the body was last placed from or wrote
    const SceneObject* parentSeen_ = nullptr;  // the object's parent when its fixtures were last filtered
    std::uint64_t placedSeen_ = 0;     // the object's last code placement that the body has followed
    int depth_ = 0;                    // ancestors of its object, so that children are written before parents
    Vec2 lastPosition_{};              // the pose last read from or given to the simulation
    float lastAngle_ = 0;
    // A code move being carried out by velocity in the coming step (see PhysicsWorld::drive).
    bool driving_ = false;
    Vec2 driveTarget_{};
    Vec2 velocityAfterDrive_{};
};

}  // namespace hotel
