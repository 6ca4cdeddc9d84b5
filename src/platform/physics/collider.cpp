// The collider components: their fields, shapes, pointer hit tests and state-dump entries.
#include "platform/physics/collider.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/json_slot_access.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_fields.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void BoxCollider::reflect(ClassBuilder<BoxCollider>& c) {
    reflectCommon(c);
    c.field("size", &BoxCollider::size_);
}
HOTEL_REGISTER(BoxCollider, "BoxCollider");

void CircleCollider::reflect(ClassBuilder<CircleCollider>& c) {
    reflectCommon(c);
    c.field("radius", &CircleCollider::radius_);
}
HOTEL_REGISTER(CircleCollider, "CircleCollider");

void PolygonCollider::reflect(ClassBuilder<PolygonCollider>& c) {
    reflectCommon(c);
    c.field("points", &PolygonCollider::points_);
}
HOTEL_REGISTER(PolygonCollider, "PolygonCollider");

Collider::~Collider() {
    // world_ is null for a collider that never joined a world, and then there is nothing to
    // forget.
    if (world_) world_->forget(*this);
}

const char* Collider::kindName() const {
    switch (kind()) {
        case Kind::Box: return "box";
        case Kind::Circle: return "circle";
        case Kind::Polygon: return "polygon";
    }
    return "box";
}

void Collider::setTrigger(bool trigger) {
    // Setting the same value again must not cost a rebuilt fixture.
    if (trigger == trigger_) return;
    trigger_ = trigger;
    rebuild_ = true;  // a fixture turning into a sensor would keep its contacts and never report the overlap
}

void Collider::setOffset(Vec2 offset) {
    // The offset is part of what localShape returns, so moving it counts as a change of shape.
    offset_ = offset;
    reshaped();
}

namespace {
float checkedNonNegative(float v, const char* what) {
    // Written as a negated comparison so that NaN is refused too: v < 0 would let it through. Zero
    // passes.
    if (!(v >= 0)) throw std::invalid_argument(std::string(what) + " cannot be negative");
    return v;
}
}  // namespace

void Collider::setDensity(float density) {
    // The check throws before the assignment, so a refused value leaves both the old density and
    // the dirty flag as they were.
    density_.value = checkedNonNegative(density, "a density");
    materialDirty_ = true;
}

void Collider::setFriction(float friction) {
    friction_.value = checkedNonNegative(friction, "a friction");
    materialDirty_ = true;
}

void Collider::setBounciness(float bounciness) {
    bounciness_.value = checkedNonNegative(bounciness, "a bounciness");
    materialDirty_ = true;
}

// Looks from the collider's own object upwards, so a body on the same object wins over one above
// it. Bodies that are not attached are passed over.
Body* Collider::attachedBody() const {
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* b = o->get<Body>(); b && b->attached()) return b;
    return nullptr;
}

// Climbs from body to body until one is not welded. With a welded tip under a welded arm under a
// plain cart, it goes tip, arm, cart and returns the cart. If each body on the way up is welded,
// the result is null.
Body* Collider::carrier() const {
    Body* b = attachedBody();
    while (b && b->welded()) {
        // The search goes on from the parent; starting at the body's own object would find the
        // same body again and never end.
        SceneObject* above = b->object().parent();
        b = nullptr;
        for (SceneObject* o = above; o && !b; o = o->parent())
            if (auto* found = o->get<Body>(); found && found->attached()) b = found;
    }
    return b;
}

// Walks the tree as it is now, while reportedParty answers from the party_ noted at the last sync.
// The two can differ after a reparenting until the world has synced.
SceneObject& Collider::party() const {
    Body* b = attachedBody();
    return b ? b->object() : object();
}

SceneObject& Collider::reportedParty() const { return party_ ? party_->object() : object(); }

ColliderShape Collider::worldShape() const { return localShape().placed(object().worldMatrix(), object().worldScale()); }

ColliderOutline Collider::outline() const {
    const ColliderShape s = worldShape();
    ColliderOutline out;
    out.shape = s.circle ? ColliderOutline::Shape::Circle : ColliderOutline::Shape::Polygon;
    out.points = s.points;
    out.centre = s.centre;
    out.radius = s.radius;
    out.trigger = trigger_;
    out.simulated = world_ && world_->simulating(*this);
    // The carrier's type, because a welded body's own type does not apply. With no carrier the
    // field stays empty, which stands for the static body.
    if (Body* b = carrier()) out.body = b->type();
    out.path = object().path();
    return out;
}

// Works from the object's present transform and not from placed_, so the answer does not wait for
// a step or need a fixture.
bool Collider::hitTest(Vec2 world) const { return worldShape().contains(world); }

std::optional<Rect> Collider::worldBounds() const { return worldShape().bounds(); }

void Collider::dump(JsonOut slot) const {
    nlohmann::json& entry = jsonOf(slot);
    // An object can have several colliders; each appends its own entry, and the first push_back
    // turns the missing value into an array.
    entry["colliders"].push_back({{"kind", kindName()}, {"enabled", enabled()}, {"trigger", trigger_}});
}

void Collider::onAttached() {
    // Read before add, so that the world never sees the collider with a stale layer.
    layer_ = object().layer();
    world_ = PhysicsWorld::of(engine());
    if (world_) world_->add(*this);
}

void Collider::onDetached() {
    if (world_) world_->remove(*this);
}

void Collider::onLiveChanged(bool live) {
    // Only coming alive is passed on here; nothing is told to the world when the collider goes out
    // of play.
    if (live && world_) world_->watch(*this);
}

void Collider::onLayerChanged() {
    // The cached layer must be fresh before refilter, since the contact filter reads the copy and
    // not the object.
    layer_ = object().layer();
    if (world_) world_->refilter(*this);
}

void BoxCollider::setSize(Vec2 size) {
    // Each side is checked on its own, and NaN fails as well. A zero side is accepted.
    if (!(size.x >= 0) || !(size.y >= 0)) throw std::invalid_argument("a box size cannot be negative");
    size_.value = size;
    reshaped();
}

ColliderShape BoxCollider::localShape() const {
    const Vec2 h = size_.value * 0.5f;
    const Vec2 o = offset();
    ColliderShape s;
    // Corners run counter-clockwise from the lower left. Size (2, 1) at offset (3, 0) gives (2,
    // -0.5), (4, -0.5), (4, 0.5), (2, 0.5).
    s.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    return s;
}

void CircleCollider::setRadius(float radius) {
    radius_.value = checkedNonNegative(radius, "a radius");
    reshaped();
}

ColliderShape CircleCollider::localShape() const {
    ColliderShape s;
    s.circle = true;
    s.centre = offset();
    s.radius = radius_.value;
    return s;
}

void PolygonCollider::setPoints(std::vector<Vec2> points) {
    // An empty answer means the outline is usable. The check comes before the move, so a refused
    // outline leaves the old points in place.
    if (auto why = outlineProblem(points); !why.empty()) throw std::invalid_argument(why);
    points_.points = std::move(points);
    reshaped();
}

ColliderShape PolygonCollider::localShape() const {
    ColliderShape s;
    // The offset is added here and not stored in points_, so points() returns the corners as they
    // were set.
    for (auto p : points_.points) s.points.push_back(p + offset());
    return s;
}

}  // namespace hotel
