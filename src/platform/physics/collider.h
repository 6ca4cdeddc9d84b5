// Colliders: box, circle and polygon shapes on an object, belonging to the nearest body at or above it
// (or to the world's static body when there is none). A trigger collider senses overlaps and pushes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_bounds.h"
#include "platform/physics/collider_outline.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/physics_types.h"

class b2Fixture;

namespace hotel {

template <class T>
class ClassBuilder;
class Body;
class PhysicsWorld;

class Collider : public Component {
public:
    enum class Kind { Box, Circle, Polygon };
    ~Collider() override;

    virtual Kind kind() const = 0;
    const char* kindName() const;

    // Changes take effect at the next step.
    bool trigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // In its object's units: the offset and the size follow the object's world scale.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    float density() const { return density_.value; }
    void setDensity(float density);
    float friction() const { return friction_.value; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_.value; }
    void setBounciness(float bounciness);

    // The body it belongs to (welded or not); null: none.
    Body* attachedBody() const;
    // The body whose simulation moves it: the nearest at or above it that is not welded; null: the world's
    // static body.
    Body* carrier() const;
    // The object a contact with it reports as touched: its body's object, or its own when it has no body.
    SceneObject& party() const;
    ColliderShape worldShape() const;
    ColliderOutline outline() const;
    // Order of joining the world, unique for the run; contact calls go in this order.
    std::uint64_t serial() const { return serial_; }

    bool hitTest(Vec2 world) const override;
    std::optional<Rect> worldBounds() const override;
    void dump(JsonOut entry) const override;

protected:
    template <class T>
    static void reflectCommon(ClassBuilder<T>& c) {
        c.field("offset", static_cast<Vec2 T::*>(&Collider::offset_), kCoordinateRange)
            .field("trigger", static_cast<bool T::*>(&Collider::trigger_))
            .field("density", static_cast<NonNegative<float> T::*>(&Collider::density_))
            .field("friction", static_cast<NonNegative<float> T::*>(&Collider::friction_))
            .field("bounciness", static_cast<NonNegative<float> T::*>(&Collider::bounciness_));
    }
    // In its object's units, offset included.
    virtual ColliderShape localShape() const = 0;
    void reshaped() { shapeDirty_ = true; }

    void onAttached() override;
    void onDetached() override;
    void onLayerChanged() override;
    void onLiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    friend class ContactBook;

    // The party as the simulation has it: the owner of its fixture at the last sync.
    SceneObject& reportedParty() const;

    Vec2 offset_{};
    bool trigger_ = false;
    NonNegative<float> density_{1.0f};
    NonNegative<float> friction_{0.2f};
    NonNegative<float> bounciness_{0.0f};

    // Kept by the world.
    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    int layer_ = 0;  // its object's, for the contact filter: a pile asks it for every pair of every step
    bool inPlay_ = false;  // among those the world's sync looks at
    std::uint64_t serial_ = 0;           // registration order: fixes the order of contact calls
    std::uint64_t resolvedVersion_ = 0;  // the object's transform version its fixture was placed from
    bool shapeDirty_ = true;
    bool materialDirty_ = false;
    bool rebuild_ = false;
    ColliderShape placed_;  // in its body's frame, as last given to the simulation
    Body* owner_ = nullptr;  // the body its fixture is on; null: the world's static body
    Body* party_ = nullptr;  // the body its contacts report: the owner, or a welded body on the way to it
    Vec2 placedScale_{};     // the world scale placed_ was made at
};

class BoxCollider : public Collider {
public:
    static void reflect(ClassBuilder<BoxCollider>& c);
    Kind kind() const override { return Kind::Box; }
    Vec2 size() const { return size_.value; }
    void setSize(Vec2 size);  // throws std::invalid_argument for a negative size

protected:
    ColliderShape localShape() const override;

private:
    NonNegative<Vec2> size_{{1, 1}};
};

class CircleCollider : public Collider {
public:
    static void reflect(ClassBuilder<CircleCollider>& c);
    Kind kind() const override { return Kind::Circle; }
    float radius() const { return radius_.value; }
    void setRadius(float radius);  // throws std::invalid_argument for a negative radius

protected:
    ColliderShape localShape() const override;

private:
    NonNegative<float> radius_{0.5f};
};

class PolygonCollider : public Collider {
public:
    static void reflect(ClassBuilder<PolygonCollider>& c);
    Kind kind() const override { return Kind::Polygon; }
    const std::vector<Vec2>& points() const { return points_.points; }
    void setPoints(std::vector<Vec2> points);  // throws std::invalid_argument unless a convex outline

protected:
    ColliderShape localShape() const override;

private:
    Outline points_{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
};

}  // namespace hotel
