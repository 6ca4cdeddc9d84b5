// The physics world: syncing objects into Box2D, stepping, writing poses back, and the contact calls.
#include "platform/physics/physics_world.h"

#include "platform/physics/contact.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/core/engine_config.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/fixture_collider.h"
#include "platform/core/registry.h"
#include "platform/services/log.h"

namespace hotel {

namespace {
constexpr float kDegrees = 180.0f / kPi;
constexpr float kRadians = kPi / 180.0f;
constexpr float kSamePosition = 1e-5f;  // units; closer than this a code move is no move
constexpr float kSameAngle = 1e-4f;     // degrees
constexpr float kSameShape = 1e-5f;     // units; a transform round trip stays well inside this
constexpr float kArrived = 1e-4f;       // units; a driven body this close to its target got there
constexpr float kLongestDrive = 0.95f * b2_maxTranslation;  // Box2D moves nothing farther in one step
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2BodyType toBox2D(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// The body a b2Body was made for; null for the world's static body.
Body* bodyOf(b2Body& body) { return reinterpret_cast<Body*>(body.GetUserData().pointer); }

int depthOf(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

class Overlapping : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
        return true;
    }
};

// Clears a flag when the scope ends, however it ends.
struct Entered {
    explicit Entered(bool& flag) : flag_(flag) { flag_ = true; }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
    ~Entered() { flag_ = false; }
    bool& flag_;
};
}  // namespace

// Box2D's world with our contact listener and filter; the world's one static body holds the colliders that
// have no body above them.
struct PhysicsWorld::Box2D : b2ContactListener, b2ContactFilter {
    explicit Box2D(PhysicsWorld& owner) : owner(owner), world(b2Vec2(0, kGravity)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return owner.shouldCollide(*colliderOf(a), *colliderOf(b)); }

    void BeginContact(b2Contact* contact) override {
        if (quiet) return;
        b2WorldManifold wm;
        wm.normal.SetZero();
        contact->GetWorldManifold(&wm);
        const int n = contact->GetManifold()->pointCount;
        Vec2 point{};
        for (int i = 0; i < n; ++i) point = point + Vec2{wm.points[i].x, wm.points[i].y} * (1.0f / static_cast<float>(n));
        if (n == 0) {
            const b2Vec2 c = contact->GetFixtureB()->GetAABB(0).GetCenter();
            point = {c.x, c.y};
        }
        const Vec2 normal = n > 0 ? Vec2{wm.normal.x, wm.normal.y} : Vec2{};
        owner.book_.touch(*colliderOf(contact->GetFixtureA()), *colliderOf(contact->GetFixtureB()), ContactBook::Simulation,
                          point, normal);
    }

    // Runs before every step's solving of a touching pair, so the pair keeps touching without a push. A pile
    // calls it for every touching pair of every step: the bodies are the fixtures' own, not looked up.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        const int la = colliderOf(fa)->layer_;
        const int lb = colliderOf(fb)->layer_;
        const auto passes = [](b2Fixture* f, int layer) {
            const Body* body = bodyOf(*f->GetBody());
            return body && body->passes(layer);
        };
        if (owner.layers_.touchOnly(la, lb) || passes(fa, lb) || passes(fb, la)) contact->SetEnabled(false);
    }

    void EndContact(b2Contact* contact) override {
        if (quiet) return;
        owner.book_.release(*colliderOf(contact->GetFixtureA()), *colliderOf(contact->GetFixtureB()),
                            ContactBook::Simulation);
    }

    PhysicsWorld& owner;
    b2World world;
    b2Body* ground = nullptr;
    bool quiet = false;  // set while a destructor takes things out: nothing is reported then
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), box2d_(std::make_unique<Box2D>(*this)) {
    std::vector<std::string> errors;
    layers_ = LayerTable::load(engine.config().contentDir / "physics.json", errors);
    for (auto& e : errors) engine.log().error(e);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world keep no pointers into it.
    for (Body* b : bodies_) {
        b->world_ = nullptr;
        b->b2_ = nullptr;
    }
    for (Body* b : welded_) b->world_ = nullptr;
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->fixture_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::of(Engine& engine) { return engine.module<PhysicsWorld>(); }

void PhysicsWorld::setLayers(const LayerTable& table) {
    layers_ = table;
    for (Collider* c : colliders_) refilter(*c);
}

void PhysicsWorld::ignore(Collider& a, Collider& b, bool ignored) {
    if (a.world_ != this || b.world_ != this || &a == &b) return;
    const auto key = std::minmax(a.serial_, b.serial_);
    if (ignored ? ignored_.insert(key).second : ignored_.erase(key) > 0) refilter(a);
}

bool PhysicsWorld::ignoring(const Collider& a, const Collider& b) const {
    return ignored_.count(std::minmax(a.serial_, b.serial_)) > 0;
}

bool PhysicsWorld::shouldCollide(const Collider& x, const Collider& y) const {
    return layers_.collides(x.layer_, y.layer_) && !ignoring(x, y) && !carries(x, y);
}

// A body below another body's object rides on it (a hand, the lips, what a hand or a plate holds): the two
// are one thing and must not push each other apart.
bool PhysicsWorld::carries(const Collider& x, const Collider& y) {
    const Body* a = x.owner_;
    const Body* b = y.owner_;
    if (!a || !b || a == b || a->depth_ == b->depth_) return false;  // the bodies' depths are as of the last sync
    return a->depth_ < b->depth_ ? a->object().isAncestorOf(b->object()) : b->object().isAncestorOf(a->object());
}

std::vector<ColliderOutline> PhysicsWorld::colliderOutlines() const {
    std::vector<ColliderOutline> out;
    for (Collider* c : colliders_)
        if (c->live()) out.push_back(c->outline());
    return out;
}

// A welded body adds no weight to its carrier: a guest's clothes change nothing of how it falls or pushes.
bool PhysicsWorld::weightless(const Collider& c) { return c.party_ && c.party_->welded_; }

bool PhysicsWorld::simulating(const Collider& c) const {
    return c.fixture_ && c.fixture_->GetBody()->IsEnabled();
}

float PhysicsWorld::massOf(const Body& b) {
    sync();
    return b.b2_ ? b.b2_->GetMass() : 0.0f;
}

// Registration ---------------------------------------------------------------------------------------------

void PhysicsWorld::add(Body& b) {
    if (b.welded_) {
        welded_.push_back(&b);
        ownersDirty_ = true;
        return;
    }
    bodies_.push_back(&b);
    ownersDirty_ = orderDirty_ = massChecks_ = true;
}

void PhysicsWorld::remove(Body& b) {
    if (b.welded_) return removeWelded(b, false);
    if (b.b2_) {
        wakeAround(*b.b2_);
        std::vector<Collider*> riders;
        for (b2Fixture* f = b.b2_->GetFixtureList(); f; f = f->GetNext()) {
            Collider* c = colliderOf(f);
            kinematic_.forget(*c);
            c->fixture_ = nullptr;
            riders.push_back(c);
        }
        box2d_->world.DestroyBody(b.b2_);  // ends the touches of its fixtures
        b.b2_ = nullptr;
        for (Collider* c : riders) book_.drop(*c);
    }
    for (Collider* c : colliders_) {
        if (c->owner_ == &b) c->owner_ = nullptr;
        if (c->party_ == &b) c->party_ = nullptr;
    }
    std::erase(bodies_, &b);
    std::erase(simulated_, &b);
    std::erase(writeOrder_, &b);
    std::erase(driven_, &b);
    ownersDirty_ = true;
    b.world_ = nullptr;
}

void PhysicsWorld::forget(Body& b) {
    if (b.welded_) return removeWelded(b, true);
    if (b.b2_) {
        box2d_->quiet = true;
        for (b2Fixture* f = b.b2_->GetFixtureList(); f; f = f->GetNext()) colliderOf(f)->fixture_ = nullptr;
        box2d_->world.DestroyBody(b.b2_);
        box2d_->quiet = false;
        b.b2_ = nullptr;
    }
    for (Collider* c : colliders_) {
        if (c->owner_ == &b) c->owner_ = nullptr;
        if (c->party_ == &b) c->party_ = nullptr;
    }
    std::erase(bodies_, &b);
    std::erase(simulated_, &b);
    std::erase(writeOrder_, &b);
    std::erase(driven_, &b);
    b.world_ = nullptr;
}

void PhysicsWorld::removeWelded(Body& b, bool quietly) {
    for (Collider* c : colliders_) {
        if (c->party_ != &b) continue;
        if (c->fixture_ && quietly) {
            box2d_->quiet = true;
            massMayChange(*c->fixture_->GetBody());
            c->fixture_->GetBody()->DestroyFixture(c->fixture_);
            box2d_->quiet = false;
            c->fixture_ = nullptr;
        } else if (c->fixture_) {
            destroyFixture(*c);  // ends its touches, reported as they began
        }
        c->party_ = nullptr;
    }
    std::erase(welded_, &b);
    ownersDirty_ = true;
    b.world_ = nullptr;
}

void PhysicsWorld::weldedLiveChanged(const Body& b) {
    for (Collider* c : inPlay_)
        if (c->party_ == &b) c->shapeDirty_ = true;
}

void PhysicsWorld::add(Collider& c) {
    c.serial_ = nextSerial_++;
    c.shapeDirty_ = true;
    colliders_.push_back(&c);
}

void PhysicsWorld::watch(Collider& c) {
    if (std::exchange(c.inPlay_, true)) return;
    const auto at = std::lower_bound(inPlay_.begin(), inPlay_.end(), c.serial_,
                                     [](const Collider* x, std::uint64_t serial) { return x->serial_ < serial; });
    inPlay_.insert(at, &c);
}

void PhysicsWorld::remove(Collider& c) {
    if (c.fixture_) destroyFixture(c);
    book_.drop(c);
    std::erase(colliders_, &c);
    std::erase(inPlay_, &c);
    std::erase_if(ignored_, [&](const auto& k) { return k.first == c.serial_ || k.second == c.serial_; });
    c.world_ = nullptr;
}

void PhysicsWorld::forget(Collider& c) {
    if (c.fixture_) {
        box2d_->quiet = true;
        massMayChange(*c.fixture_->GetBody());
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        box2d_->quiet = false;
        c.fixture_ = nullptr;
    }
    kinematic_.forget(c);
    book_.forget(c.serial_);
    std::erase(colliders_, &c);
    std::erase(inPlay_, &c);
    std::erase_if(ignored_, [&](const auto& k) { return k.first == c.serial_ || k.second == c.serial_; });
    c.world_ = nullptr;
}

void PhysicsWorld::refilter(Collider& c) {
    if (!c.fixture_) return;
    c.fixture_->Refilter();
    wakeAround(*c.fixture_);
}

// Waking: Box2D lets resting bodies sleep and does not wake them when what they rest on changes -------------

void PhysicsWorld::wakeAround(b2Body& body) {
    if (body.GetType() != b2_staticBody) body.SetAwake(true);
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next)
        if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
}

void PhysicsWorld::wakeAround(b2Fixture& f) {
    b2Body* body = f.GetBody();
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if ((e->contact->GetFixtureA() == &f || e->contact->GetFixtureB() == &f) && e->other->GetType() != b2_staticBody)
            e->other->SetAwake(true);
}

void PhysicsWorld::wakeInside(const b2AABB& box) {
    Overlapping q;
    box2d_->world.QueryAABB(&q, box);
}

// Sync ------------------------------------------------------------------------------------------------------

void PhysicsWorld::massMayChange(b2Body& body) {
    if (Body* b = bodyOf(body)) {
        b->massCheck_ = true;
        if (b->world_) b->world_->massChecks_ = true;
    }
}

bool PhysicsWorld::outOfPlay(const Body& b) {
    return b.b2_ && !b.inWorld_ && !b.live() && !b.asked_ && !b.velocitySet_ && !b.angularVelocitySet_;
}

void PhysicsWorld::sync() {
    for (Body* b : bodies_)
        if (!outOfPlay(*b)) syncBody(*b);
    const bool owners = std::exchange(ownersDirty_, false);
    for (Collider* c : inPlay_) syncCollider(*c, owners);
    std::erase_if(inPlay_, [](Collider* c) {
        if (c->live() || c->fixture_) return false;
        c->inPlay_ = false;
        return true;
    });
    // Box2D leaves a dynamic body without solid area massless, and a massless body does not fall.
    if (std::exchange(massChecks_, false))
        for (Body* b : bodies_)
            if (std::exchange(b->massCheck_, false) && b->b2_->GetType() == b2_dynamicBody && b->b2_->GetMass() == 0) {
                b2MassData unit;
                unit.mass = 1;
                unit.center = b->b2_->GetLocalCenter();
                unit.I = 0;
                b->b2_->SetMassData(&unit);
            }
    if (std::exchange(simulatedDirty_, false)) {
        simulated_.clear();
        for (Body* b : bodies_)
            if (b->inWorld_) simulated_.push_back(b);
        orderDirty_ = true;
    }
    if (orderDirty_) {
        writeOrder_ = simulated_;
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](Body* l, Body* r) { return l->depth_ > r->depth_; });
        orderDirty_ = false;
    }
}

void PhysicsWorld::syncBody(Body& b) {
    SceneObject& o = b.object();
    if (!b.b2_) {
        b2BodyDef def;
        def.type = toBox2D(b.type_);
        def.position = {o.worldPosition().x, o.worldPosition().y};
        def.angle = o.worldRotation() * kRadians;
        def.gravityScale = b.gravityScale_;
        def.fixedRotation = b.freezeRotation_;
        def.enabled = false;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
        b.b2_ = box2d_->world.CreateBody(&def);
        b.syncedVersion_ = o.transformVersion();
        b.placedSeen_ = o.placedVersion();
        b.depth_ = depthOf(o);
        b.parentSeen_ = o.parent();
        b.lastPosition_ = {def.position.x, def.position.y};
        b.lastAngle_ = def.angle;
        orderDirty_ = true;
    }
    b2Body& body = *b.b2_;
    if (const b2BodyType type = toBox2D(b.type_); body.GetType() != type) {
        wakeAround(body);
        body.SetType(type);
        b.massCheck_ = massChecks_ = true;
    }
    if (body.GetGravityScale() != b.gravityScale_) {
        body.SetGravityScale(b.gravityScale_);
        body.SetAwake(true);
    }
    if (body.IsFixedRotation() != b.freezeRotation_) {
        body.SetFixedRotation(b.freezeRotation_);
        b.massCheck_ = massChecks_ = true;
    }
    b.asked_ = false;
    const std::uint64_t v = o.transformVersion();
    const std::uint64_t placed = o.placedVersion();
    if (v != b.syncedVersion_ || placed != b.placedSeen_) {
        const bool byCode = placed != b.placedSeen_;
        b.syncedVersion_ = v;
        b.placedSeen_ = placed;
        if (const int depth = depthOf(o); depth != b.depth_) {
            b.depth_ = depth;
            orderDirty_ = true;
        }
        if (o.parent() != b.parentSeen_) {
            // What it rides on may have changed: pairs with its old and new carriers are decided again.
            b.parentSeen_ = o.parent();
            for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        }
        // Only a place set on the object itself is carried out by velocity. A body that moved because an
        // ancestor did (the grid sliding in with its guests and their hands, a re-parenting) jumps, so that
        // it flings nothing it meets on the way.
        if (byCode && body.IsEnabled() && b.live() && body.GetType() != b2_staticBody)
            drive(b, o.worldPosition(), o.worldRotation());
        else
            place(b, o.worldPosition(), o.worldRotation());
    }
    if (const bool on = b.live(); body.IsEnabled() != on) {
        if (!on) wakeAround(body);
        body.SetEnabled(on);
        b.inWorld_ = on;
        simulatedDirty_ = true;
        if (on && body.GetType() != b2_staticBody) body.SetAwake(true);
    }
    if (b.velocitySet_) {
        // A velocity given together with a code move is the body's own from the end of that move on.
        if (b.driving_)
            b.velocityAfterDrive_ = b.velocity_;
        else
            body.SetLinearVelocity({b.velocity_.x, b.velocity_.y});
        b.velocitySet_ = false;
    }
    if (b.angularVelocitySet_) {
        // Box2D's fixed rotation only drops the inertia: a spin given to such a body would still turn it.
        const bool held = b.freezeRotation_ && body.GetType() == b2_dynamicBody;
        body.SetAngularVelocity(held ? 0.0f : b.angularVelocity_ * kRadians);
        b.angularVelocitySet_ = false;
    }
}

void PhysicsWorld::place(Body& b, Vec2 position, float degrees, Move move) {
    b2Body& body = *b.b2_;
    const b2Vec2 p = body.GetPosition();
    const float turn = normaliseDegrees(degrees - body.GetAngle() * kDegrees);
    if (std::abs(position.x - p.x) <= kSamePosition && std::abs(position.y - p.y) <= kSamePosition &&
        std::abs(turn) <= kSameAngle)
        return;
    // A rider that goes along with its carrier stays awake, so the next step finds what it meets and wakes
    // what it leaves: only a static one, never awake, wakes what it reaches. Box2D updates a pair while either
    // side is awake, and a kinematic rider pairs with dynamic bodies only: while none of them sleeps, it meets
    // them all asleep itself, and sleeping spares the step an island of its own.
    const bool alongWithCarrier = move != Move::ByCode;
    if (!alongWithCarrier) wakeAround(body);
    body.SetTransform({position.x, position.y}, body.GetAngle() + turn * kRadians);
    if (body.GetType() != b2_staticBody &&
        (move != Move::AlongNoneAsleep || body.GetType() != b2_kinematicBody))
        body.SetAwake(true);
    if (body.IsEnabled() && (!alongWithCarrier || body.GetType() == b2_staticBody))
        for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) wakeInside(f->GetAABB(0));
    b.lastPosition_ = {body.GetPosition().x, body.GetPosition().y};
    b.lastAngle_ = body.GetAngle();
}

// A code move of a body that the simulation moves: the object is already there, the body goes there within
// the next step at the velocity that covers the distance (gravity's share of the step cancelled), so that
// what it meets on the way is pushed with real momentum; after the step it is at rest again. Turning is
// not swept. A move longer than one step can carry is a jump. Frozen axes of a dynamic body are set at once.
void PhysicsWorld::drive(Body& b, Vec2 target, float degrees) {
    b2Body& body = *b.b2_;
    const b2Vec2 now = body.GetPosition();
    const float turn = normaliseDegrees(degrees - body.GetAngle() * kDegrees);
    wakeAround(body);
    const bool dynamic = body.GetType() == b2_dynamicBody;
    b2Vec2 from = now;
    if (dynamic && b.freezeX_) from.x = target.x;
    if (dynamic && b.freezeY_) from.y = target.y;
    b2Vec2 distance{target.x - from.x, target.y - from.y};
    if (distance.Length() > kLongestDrive) {
        from = {target.x, target.y};
        distance.SetZero();
    }
    body.SetTransform(from, body.GetAngle() + turn * kRadians);
    const float h = static_cast<float>(kStepSeconds);
    b2Vec2 velocity{distance.x / h, distance.y / h};
    if (dynamic) velocity.y -= kGravity * body.GetGravityScale() * h;
    body.SetLinearVelocity(velocity);
    body.SetAwake(true);
    if (!b.driving_) driven_.push_back(&b);
    b.driving_ = true;
    b.driveTarget_ = target;
    b.velocityAfterDrive_ = {};
    b.lastPosition_ = target;
    b.lastAngle_ = body.GetAngle();
}

// After the step: a driven body that got there is put exactly there (no drift from rounding); one that was
// stopped on the way stays where the simulation left it. Either way it keeps no speed of its own. One that
// was switched off before the step never moved: it waits at the target, at rest, for when it is back.
void PhysicsWorld::endDrives() {
    for (Body* b : driven_) {
        b->driving_ = false;
        b2Body* body = b->b2_;
        if (!body) continue;
        const b2Vec2 p = body->GetPosition();
        if (!body->IsEnabled() ||
            (std::abs(p.x - b->driveTarget_.x) <= kArrived && std::abs(p.y - b->driveTarget_.y) <= kArrived))
            body->SetTransform({b->driveTarget_.x, b->driveTarget_.y}, body->GetAngle());
        body->SetLinearVelocity({b->velocityAfterDrive_.x, b->velocityAfterDrive_.y});
        b->velocityAfterDrive_ = {};
    }
    driven_.clear();
}

void PhysicsWorld::syncCollider(Collider& c, bool ownersChanged) {
    if (!c.live()) {
        if (c.fixture_) destroyFixture(c);
        return;
    }
    const std::uint64_t v = c.object().transformVersion();
    if (c.fixture_ && !ownersChanged && !c.shapeDirty_ && !c.rebuild_ && !c.materialDirty_) {
        if (v == c.resolvedVersion_) return;
        // In its body's frame only the world scale and the poses between its object and the body's change
        // the shape, not the body's own moves (most colliders, every step; a hand as its guest falls).
        if (c.owner_ && c.object().worldScale() == c.placedScale_ &&
            (&c.owner_->object() == &c.object() ||
             c.object().transformVersionBelow(c.owner_->object()) <= c.resolvedVersion_)) {
            c.resolvedVersion_ = v;
            return;
        }
    }
    Body* party = c.attachedBody();
    Body* owner = c.carrier();
    // A welded body switched off takes its colliders out of the simulation, as a b2Body of its own would.
    if (party && party->welded_ && !party->live()) {
        if (c.fixture_) destroyFixture(c);
        c.owner_ = owner;
        c.party_ = party;
        return;
    }
    c.owner_ = owner;
    b2Body* target = owner && owner->b2_ ? owner->b2_ : box2d_->ground;
    // Touches begun for another party end, and begin again for the new one.
    if (c.fixture_ && (c.fixture_->GetBody() != target || c.rebuild_ || party != c.party_)) destroyFixture(c);
    c.party_ = party;
    c.rebuild_ = false;
    // The shape in its body's frame: the body carries position and rotation, the shape carries every scale.
    const Affine frame = owner ? Affine::trs(owner->object().worldPosition(), owner->object().worldRotation(), {1, 1})
                               : Affine{};
    ColliderShape shape = c.localShape().placed(frame.inverse() * c.object().worldMatrix(), c.object().worldScale());
    c.resolvedVersion_ = v;
    c.placedScale_ = c.object().worldScale();
    c.shapeDirty_ = false;
    if (c.fixture_ && c.materialDirty_) {
        c.fixture_->SetDensity(weightless(c) ? 0.0f : c.density());
        c.fixture_->SetFriction(c.friction());
        c.fixture_->SetRestitution(c.bounciness());
        c.fixture_->GetBody()->ResetMassData();
        massMayChange(*c.fixture_->GetBody());
    }
    c.materialDirty_ = false;
    if (c.fixture_) {
        if (shape.near(c.placed_, kSameShape)) return;
        if (shape.solid() && reshape(c, shape)) {
            c.placed_ = std::move(shape);
            return;
        }
        destroyFixture(c);
    }
    c.placed_ = std::move(shape);
    if (c.placed_.solid()) createFixture(c, *target, c.placed_);
}

void PhysicsWorld::createFixture(Collider& c, b2Body& body, const ColliderShape& shape) {
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape.circle) {
        shape.toCircle(circle);
        def.shape = &circle;
    } else {
        shape.toPolygon(polygon);
        def.shape = &polygon;
    }
    def.density = weightless(c) ? 0.0f : c.density();
    def.friction = c.friction();
    def.restitution = c.bounciness();
    def.isSensor = c.trigger();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.fixture_ = body.CreateFixture(&def);
    massMayChange(body);
    if (body.GetType() != b2_staticBody) body.SetAwake(true);
    if (body.IsEnabled()) wakeInside(c.fixture_->GetAABB(0));
}

// Changes a fixture's shape where it is, so that its touches go on instead of ending and beginning again.
bool PhysicsWorld::reshape(Collider& c, const ColliderShape& shape) {
    b2Shape* s = c.fixture_->GetShape();
    if (shape.circle && s->GetType() == b2Shape::e_circle) {
        shape.toCircle(*static_cast<b2CircleShape*>(s));
    } else if (!shape.circle && s->GetType() == b2Shape::e_polygon &&
               static_cast<b2PolygonShape*>(s)->m_count == static_cast<int>(shape.points.size())) {
        shape.toPolygon(*static_cast<b2PolygonShape*>(s));
    } else {
        return false;
    }
    b2Body& body = *c.fixture_->GetBody();
    wakeAround(*c.fixture_);
    body.ResetMassData();
    massMayChange(body);
    body.SetTransform(body.GetPosition(), body.GetAngle());  // moves the fixtures' boxes in the broad phase
    if (body.IsEnabled()) wakeInside(c.fixture_->GetAABB(0));
    return true;
}

void PhysicsWorld::destroyFixture(Collider& c) {
    b2Fixture* f = c.fixture_;
    wakeAround(*f);
    kinematic_.forget(c);
    massMayChange(*f->GetBody());
    f->GetBody()->DestroyFixture(f);  // ends its touches in the simulation
    c.fixture_ = nullptr;
    book_.drop(c);
}

// Stepping --------------------------------------------------------------------------------------------------

void PhysicsWorld::afterSequences(float dt) {
    accumulator_ += dt;
    constexpr double slack = 1e-6;  // frame times are floats
    for (int n = 0; accumulator_ + slack >= kStepSeconds; ++n) {
        if (n == kMaxStepsPerFrame) {
            accumulator_ = std::fmod(accumulator_, kStepSeconds);
            break;
        }
        step();
        accumulator_ -= kStepSeconds;
    }
    dispatch();  // touches ended by objects destroyed or switched off outside a step
}

double PhysicsWorld::workDueIn() const {
    for (const Body* b : simulated_) {
        const b2Body* body = b->b2_;
        if (body->IsAwake() && body->GetType() != b2_staticBody) return 0;
    }
    return std::numeric_limits<double>::infinity();
}

void PhysicsWorld::step() {
    sync();
    struct Held {
        Body* body;
        b2Vec2 position;
    };
    std::vector<Held> held;
    for (Body* b : simulated_) {
        b2Body* body = b->b2_;
        if (!(b->freezeX_ || b->freezeY_) || body->GetType() != b2_dynamicBody) continue;
        b2Vec2 v = body->GetLinearVelocity();
        if (b->freezeX_) v.x = 0;
        if (b->freezeY_) v.y = 0;
        body->SetLinearVelocity(v);
        held.push_back({b, body->GetPosition()});
    }
    box2d_->world.Step(static_cast<float>(kStepSeconds), kVelocityIterations, kPositionIterations);
    // Frozen axes: Box2D has no such constraint, so the step's motion along them is taken back.
    for (auto& h : held) {
        b2Body* body = h.body->b2_;
        b2Vec2 p = body->GetPosition();
        b2Vec2 v = body->GetLinearVelocity();
        if (h.body->freezeX_) {
            p.x = h.position.x;
            v.x = 0;
        }
        if (h.body->freezeY_) {
            p.y = h.position.y;
            v.y = 0;
        }
        body->SetLinearVelocity(v);
        if (p != body->GetPosition()) body->SetTransform(p, body->GetAngle());
    }
    endDrives();
    writeBack();
    kinematic_.update(box2d_->world, simulated_, [this](b2Fixture* a, b2Fixture* b) {
        return shouldCollide(*colliderOf(a), *colliderOf(b));
    }, book_);
    book_.stepDone(anyoneTakesStays());
    ++steps_;
    dispatch();
}

void PhysicsWorld::writeBack() {
    // Siblings share their parent's frame (a pile lies on one layer), worked out once: deepest first, no body
    // at the parent's depth or above has been written yet.
    struct Frame {
        const SceneObject* parent = nullptr;
        Affine inverse;
        float degrees = 0;
    } frame;
    bool asleep = false;  // a dynamic body in the simulation sleeps
    for (Body* b : writeOrder_) {
        b2Body* body = b->b2_;
        if (body->GetType() == b2_staticBody) continue;
        // A sleeping body did not move in the step.
        if (!body->IsAwake()) {
            asleep = asleep || body->GetType() == b2_dynamicBody;
            continue;
        }
        const b2Vec2 p = body->GetPosition();
        const float a = body->GetAngle();
        if (p.x == b->lastPosition_.x && p.y == b->lastPosition_.y && a == b->lastAngle_) continue;
        SceneObject& o = b->object();
        if (const SceneObject* parent = o.parent(); parent && parent != frame.parent)
            frame = {parent, parent->worldMatrix().inverse(), parent->worldRotation()};
        // As setWorldPosition and setWorldRotation do, through the parent's frame.
        o.setLocalPosition(o.parent() ? frame.inverse.apply({p.x, p.y}) : Vec2{p.x, p.y});
        if (a != b->lastAngle_) o.setLocalRotation(normaliseDegrees(a * kDegrees - (o.parent() ? frame.degrees : 0.0f)));
        b->lastPosition_ = {p.x, p.y};
        b->lastAngle_ = a;
        b->syncedVersion_ = o.transformVersion();
        b->placedSeen_ = o.placedVersion();
    }
    // A body below one that moved goes along with it: its object kept its pose relative to the parent.
    // One out of the simulation follows when it is back (sync places it then).
    for (Body* b : simulated_) {
        SceneObject& o = b->object();
        if (const std::uint64_t v = o.transformVersion(); v != b->syncedVersion_) {
            b->syncedVersion_ = v;
            place(*b, o.worldPosition(), o.worldRotation(), asleep ? Move::Along : Move::AlongNoneAsleep);
        }
    }
}

// Contact calls ---------------------------------------------------------------------------------------------

bool PhysicsWorld::anyoneTakesStays() {
    if (const std::uint64_t tree = treeVersion(); tree != stayTakersTree_) {
        stayTakers_.clear();
        for (Behaviour* b : engine_.behaviours())
            if (b->attached() && b->componentClass().handlesStay) stayTakers_.emplace_back(b);
        stayTakersTree_ = tree;
    }
    return std::any_of(stayTakers_.begin(), stayTakers_.end(), [](const Ref<Component>& b) { return b && b->live(); });
}

void PhysicsWorld::dispatch() {
    if (dispatching_) return;  // calls raised by a handler join the running round
    Entered guard(dispatching_);
    for (auto calls = book_.take(); !calls.empty(); calls = book_.take())
        for (const ContactCall& call : calls) deliver(call);
}

void PhysicsWorld::deliver(const ContactCall& call) {
    auto send = [&](const Ref<SceneObject>& to, const Ref<SceneObject>& other, const Ref<Component>& own,
                    const Ref<Component>& otherCollider, Vec2 normal) {
        SceneObject* receiver = to.get();
        if (!receiver) return;
        // Most parties of a pile (floors, furniture, hands) have no one to tell.
        if (std::none_of(receiver->components().begin(), receiver->components().end(), [](const auto& comp) {
                return comp->attached() && comp->componentClass().isBehaviour && comp->live();
            }))
            return;
        Contact contact;
        contact.other = other;
        contact.other.label("touched object");
        contact.otherCollider = otherCollider;
        contact.otherCollider.label("touched collider");
        contact.ownCollider = own;
        contact.ownCollider.label("own collider");
        contact.point = call.point;
        contact.normal = normal;
        const bool stay = call.kind == ContactCall::Kind::Stay;
        std::vector<Ref<Component>> targets;
        for (auto& comp : receiver->components())
            if (comp->attached() && comp->componentClass().isBehaviour && (!stay || comp->componentClass().handlesStay))
                targets.emplace_back(comp.get());
        if (targets.empty()) return;
        for (auto& t : targets) {
            auto* b = static_cast<Behaviour*>(t.get());
            if (!b || !b->live()) continue;
            engine_.ensureStarted(*b);
            if (!b->live()) continue;
            switch (call.kind) {
                case ContactCall::Kind::Begin:
                    engine_.invoke(*b, "onContactBegin", [&] { b->onContactBegin(contact); });
                    break;
                case ContactCall::Kind::Stay:
                    engine_.invoke(*b, "onContactStay", [&] { b->onContactStay(contact); });
                    break;
                case ContactCall::Kind::End:
                    engine_.invoke(*b, "onContactEnd", [&] { b->onContactEnd(contact); });
                    break;
                case ContactCall::Kind::Trigger:
                    engine_.invoke(*b, "onTriggerBegin", [&] { b->onTriggerBegin(contact); });
                    break;
            }
        }
    };
    send(call.partyA, call.partyB, call.a, call.b, call.normal);
    send(call.partyB, call.partyA, call.b, call.a, call.normal * -1.0f);
}

}  // namespace hotel
