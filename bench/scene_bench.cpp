// Frames of the hotel scene while 100 items and every character fall and pile up over the reception desk,
// all of them awake, against a raw Box2D world stepping the same bodies and fixtures from the same start,
// in one run; prints ratio pileup_frame with the frame time beside it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_table.h"
#include "platform/physics/physics_world.h"
#include "play/applicator_listener.h"
#include "play/character.h"
#include "pileup.h"
#include "ratio.h"

namespace hotel::bench {
namespace {

constexpr int kFrames = kPileupFrames;

// The body a collider moves with: its object's own, or the nearest one above it that is not welded.
SceneObject* ownerOf(SceneObject& o) {
    for (SceneObject* p = &o; p; p = p->parent())
        if (const Body* b = p->get<Body>(); b && !b->welded()) return p;
    return nullptr;
}

// A collider of a welded body is a weightless fixture of its carrier, as in the scene.
bool weightless(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (const Body* b = p->get<Body>()) return b->welded();
    return false;
}

b2BodyType rawType(BodyType t) {
    return t == BodyType::Dynamic ? b2_dynamicBody : t == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
}

// The same live bodies and colliders as a plain Box2D world, with what the scene's layer table asks of it:
// pairs filtered by layer, and items passing through characters while touching them. A body that rides on
// a dynamic one in the scene (a thing in a guest's hand) keeps its place on it after every step, as in the
// scene, and never collides with it. A welded one (a guest's hands, lips and clothes) is fixtures of it.
struct RawWorld : b2ContactListener {
    struct Rider {
        b2Body* body;
        b2Body* carrier;
        b2Vec2 offset;  // in the carrier's frame
    };
    b2World world{b2Vec2(0, PhysicsWorld::kGravity)};
    std::vector<Rider> riders;
    std::map<b2Body*, int16> groups;  // a carrier and its riders never collide, as in the scene
    LayerTable layers;
    int bodies = 0;

    explicit RawWorld(Engine& engine) : layers(PhysicsWorld::of(engine)->layers()) {
        world.SetContactListener(this);
        std::map<std::string, SceneObject*> byPath;
        for (auto* root : engine.roots())
            forEachInTree(*root, [&](SceneObject& c) {
                if (c.get<Collider>()) byPath[c.path()] = &c;
            });
        // Bodies are made in the order the scene's world made them (that of their first colliders), so that
        // Box2D meets the same lists and tree on both sides: the order alone changes its work by a few percent.
        const b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        std::vector<SceneObject*> order;
        std::map<SceneObject*, b2Body*> made;
        for (const auto& outline : PhysicsWorld::of(engine)->colliderOutlines())
            if (outline.simulated && byPath.count(outline.path))
                if (SceneObject* owner = ownerOf(*byPath[outline.path]); owner && made.emplace(owner, nullptr).second)
                    order.push_back(owner);
        for (SceneObject* owner : order) {
            const Body& b = *owner->get<Body>();
            b2BodyDef def;
            def.type = rawType(b.type());
            def.fixedRotation = b.frozenRotation();
            def.gravityScale = b.gravityScale();
            def.position = {owner->worldPosition().x, owner->worldPosition().y};
            made[owner] = world.CreateBody(&def);
            ++bodies;
        }
        for (SceneObject* owner : order) {
            b2Body* body = made[owner];
            for (SceneObject* p = owner->parent(); p && body->GetType() == b2_kinematicBody; p = p->parent())
                if (Body* carrier = p->get<Body>(); carrier && carrier->type() == BodyType::Dynamic) {
                    if (b2Body* c = made.count(p) ? made[p] : nullptr) {
                        riders.push_back({body, c, c->GetLocalPoint(body->GetPosition())});
                        if (!groups.count(c)) groups[c] = static_cast<int16>(-1 - static_cast<int>(groups.size()));
                        groups[body] = groups[c];
                    }
                    break;
                }
        }
        for (const auto& outline : PhysicsWorld::of(engine)->colliderOutlines()) {
            if (!outline.simulated || outline.shape != ColliderOutline::Shape::Polygon || outline.points.size() < 3)
                continue;
            if (!byPath.count(outline.path)) continue;
            SceneObject* object = byPath[outline.path];
            SceneObject* owner = ownerOf(*object);
            b2Body* body = owner ? made.at(owner) : ground;
            std::vector<b2Vec2> points;
            for (Vec2 p : outline.points) points.push_back(body->GetLocalPoint({p.x, p.y}));
            b2PolygonShape shape;
            shape.Set(points.data(), static_cast<int>(points.size()));
            const Collider& collider = *object->get<Collider>();
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = weightless(*object) ? 0.0f : collider.density();
            fd.friction = collider.friction();
            fd.restitution = collider.bounciness();
            fd.isSensor = outline.trigger;
            const int layer = std::clamp(object->layer(), 0, 15);
            fd.userData.pointer = static_cast<uintptr_t>(layer);
            fd.filter.categoryBits = static_cast<uint16>(1u << layer);
            fd.filter.maskBits = 0;
            for (int other = 0; other < 16; ++other)
                if (layers.collides(layer, other)) fd.filter.maskBits |= static_cast<uint16>(1u << other);
            if (groups.count(body)) fd.filter.groupIndex = groups[body];
            body->CreateFixture(&fd);
        }
    }

    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        if (layers.touchOnly(static_cast<int>(contact->GetFixtureA()->GetUserData().pointer),
                             static_cast<int>(contact->GetFixtureB()->GetUserData().pointer)))
            contact->SetEnabled(false);
    }

    void step() {
        const float dt = static_cast<float>(PhysicsWorld::kStepSeconds);
        world.Step(dt, 8, 3);
        for (const Rider& r : riders) r.body->SetTransform(r.carrier->GetWorldPoint(r.offset), r.body->GetAngle());
    }
};

double runRaw(RawWorld& raw, int& awake) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) raw.step();
    const double took = seconds(std::chrono::steady_clock::now() - start);
    awake = 0;
    for (b2Body* b = raw.world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsAwake()) ++awake;
    return took;
}


void BM_PileupFrame(benchmark::State& state) {
    double raw = std::numeric_limits<double>::max(), scene = raw;
    int awake = 0, bodies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = pileUp();
        if (!engine) {
            state.SkipWithError("the hotel scene did not load");
            return;
        }
        auto world = std::make_unique<RawWorld>(*engine);
        bodies = world->bodies;
        state.ResumeTiming();
        raw = std::min(raw, runRaw(*world, awake));
        scene = std::min(scene, runPileup(*engine));
    }
    state.counters["raw_us_per_step"] = raw / kFrames * 1e6;
    state.counters["scene_us_per_frame"] = scene / kFrames * 1e6;
    state.counters["bodies"] = bodies;
    state.counters["raw_awake_at_end"] = awake;
    char frame[64];
    std::snprintf(frame, sizeof frame, "frame %.1f us", scene / kFrames * 1e6);
    reportRatio("pileup_frame", scene / raw, frame);
}
BENCHMARK(BM_PileupFrame)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::bench
