// The physics world: runs Box2D in fixed steps of 1/50 s after the timed sequences, keeps bodies and
// colliders in step with their objects both ways, and calls the contact handlers after each step.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/physics/collider_outline.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/contact_book.h"
#include "platform/physics/kinematic_check.h"
#include "platform/physics/layer_table.h"

class b2Body;
class b2Fixture;
struct b2AABB;

namespace hotel {

class Engine;
class Body;
class Collider;
struct ContactCall;

class PhysicsWorld : public EngineModule {
public:
    static constexpr double kStepSeconds = 1.0 / 50;
    static constexpr int kMaxStepsPerFrame = 5;  // a slow frame drops the rest rather than falling behind
    static constexpr float kGravity = -9.81f;

    // Reads <content>/physics.json; its problems go to the log and leave every layer pair colliding.
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    static PhysicsWorld* of(Engine& engine);

    const LayerTable& layers() const { return layers_; }
    // Refilters every collider: pairs that no longer collide end their contacts at the next step.
    void setLayers(const LayerTable& table);

    // The two colliders stop (or start again) reporting and pushing each other from the next step on;
    // forgotten when either of them is destroyed.
    void ignore(Collider& a, Collider& b, bool ignored = true);
    bool ignoring(const Collider& a, const Collider& b) const;
    bool touching(const Collider& a, const Collider& b) const { return book_.touching(a, b); }

    // Every live collider in world units, for the debug view.
    std::vector<ColliderOutline> colliderOutlines() const;

    // One fixed step now, then its contact calls.
    void step();
    std::uint64_t steps() const { return steps_; }

    void afterSequences(float dt) override;
    // Awake bodies keep frames coming until they settle.
    double workDueIn() const override;

private:
    friend class Body;
    friend class Collider;
    struct Box2D;

    void add(Body& b);
    void remove(Body& b);
    void forget(Body& b);  // from a destructor: no calls, the objects around it are going too
    // A welded body has no b2Body: its colliders' fixtures are on its carrier's, and leave with it.
    void removeWelded(Body& b, bool quietly);
    // Its colliders are looked at again in the next sync: switched off, it takes them out of the simulation.
    void weldedLiveChanged(const Body& b);
    void add(Collider& c);
    void remove(Collider& c);
    void forget(Collider& c);
    // A collider that came into play (live): sync looks at it until it is out again, without a fixture.
    void watch(Collider& c);
    void refilter(Collider& c);
    float massOf(const Body& b);
    bool simulating(const Collider& c) const;
    static bool weightless(const Collider& c);
    bool shouldCollide(const Collider& x, const Collider& y) const;
    static bool carries(const Collider& x, const Collider& y);

    // Brings the simulation up to the objects: new bodies and fixtures, code moves, settings, activation.
    void sync();
    // Box2D works a body's mass out again when its fixtures or type change (the world's static body has
    // none to check).
    static void massMayChange(b2Body& body);
    // Out of the simulation, and nothing asked of it since the last sync: its move, settings and fixtures'
    // filtering wait until it is back (its b2Body, switched off, touches nothing and is read by nobody).
    static bool outOfPlay(const Body& b);
    void syncBody(Body& b);
    void syncCollider(Collider& c, bool ownersChanged);
    // A code move, or a rider moved by its carrier in the step; AlongNoneAsleep: while no dynamic body sleeps.
    enum class Move { ByCode, Along, AlongNoneAsleep };
    void place(Body& b, Vec2 position, float degrees, Move move = Move::ByCode);
    void drive(Body& b, Vec2 target, float degrees);
    void endDrives();
    void createFixture(Collider& c, b2Body& body, const ColliderShape& shape);
    bool reshape(Collider& c, const ColliderShape& shape);
    void destroyFixture(Collider& c);
    void writeBack();
    // Whether an enabled behaviour on an object active in the tree handles lasting touches.
    bool anyoneTakesStays();
    void dispatch();
    void deliver(const ContactCall& call);
    void wakeAround(b2Body& body);
    void wakeAround(b2Fixture& fixture);
    void wakeInside(const b2AABB& box);

    Engine& engine_;
    LayerTable layers_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignored_;
    std::vector<Body*> bodies_;     // those with a b2Body of their own
    std::vector<Body*> welded_;     // the others
    std::vector<Collider*> colliders_;
    std::vector<Collider*> inPlay_;  // those live or with a fixture, in the order they joined
    std::vector<Body*> simulated_;   // those whose b2Body is switched on, in the order they joined
    std::vector<Body*> writeOrder_;  // the same, deepest first, so that a parent's move carries its children
    std::vector<Body*> driven_;      // code moves being carried out in the coming step
    bool orderDirty_ = false;
    bool ownersDirty_ = false;
    bool simulatedDirty_ = false;
    bool massChecks_ = false;  // some body's mass is to be checked
    std::uint64_t nextSerial_ = 1;
    std::uint64_t steps_ = 0;
    double accumulator_ = 0;
    bool dispatching_ = false;
    ContactBook book_;
    std::vector<Ref<Component>> stayTakers_;  // the behaviours handling lasting touches, as of stayTakersTree_
    std::uint64_t stayTakersTree_ = ~std::uint64_t{0};
    KinematicCheck kinematic_;
    std::unique_ptr<Box2D> box2d_;
};

}  // namespace hotel
