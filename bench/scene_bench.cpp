// One frame of the hotel scene with every character fallen and resting in the reception, against a raw
// Box2D step of the same bodies and fixtures, in one run; prints ratio scene_frame.
#include <algorithm>
#include <chrono>
#include <limits>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "ratio.h"

namespace hotel::bench {
namespace {

constexpr int kFrames = 300;

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The hotel with its eight characters let go side by side over the reception, left to settle.
std::unique_ptr<Engine> settledHotel() {
    SetupOptions o;
    o.echoLog = false;
    o.seed = 1;
    auto engine = makeEngine(EngineKind::Headless, o);
    if (!engine->loadSceneNow("RestaurantScene").empty()) return nullptr;
    SceneObject* layer = engine->findObject("Hotel/panel1/dropLayer");
    int i = 0;
    for (auto* root : engine->roots())
        forEachInTree(*root, [&](SceneObject& c) {
            if (!c.compareTag("character")) return;
            c.setParent(layer);
            c.setLocalScale({1, 1});
            c.setWorldPosition({-7.5f + 2.0f * static_cast<float>(i++), 1.5f});
            c.get<Body>()->setType(BodyType::Dynamic);
            c.get<Body>()->setGravityScale(2);
        });
    for (int f = 0; f < 180; ++f) engine->step(1.0 / 60);
    return engine;
}

// The same live colliders as a plain Box2D world: one static body, one dynamic body per character.
double runRaw(const std::vector<ColliderOutline>& outlines) {
    b2World world(b2Vec2(0, PhysicsWorld::kGravity));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (auto& o : outlines) {
        if (!o.simulated || o.shape != ColliderOutline::Shape::Polygon) continue;
        std::vector<b2Vec2> points;
        for (auto p : o.points) points.emplace_back(p.x, p.y);
        b2PolygonShape shape;
        if (points.size() < 3) continue;
        shape.Set(points.data(), static_cast<int>(points.size()));
        b2Body* body = ground;
        if (o.body && *o.body == BodyType::Dynamic) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.gravityScale = 2;
            body = world.CreateBody(&def);
        }
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.friction = 0.2f;
        body->CreateFixture(&fd);
    }
    for (int s = 0; s < 60; ++s) world.Step(static_cast<float>(PhysicsWorld::kStepSeconds), 8, 3);  // settle
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) world.Step(static_cast<float>(PhysicsWorld::kStepSeconds), 8, 3);
    return seconds(std::chrono::steady_clock::now() - start);
}

double runScene(Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) engine.step(PhysicsWorld::kStepSeconds);  // one physics step a frame
    return seconds(std::chrono::steady_clock::now() - start);
}

void BM_SceneFrame(benchmark::State& state) {
    auto engine = settledHotel();
    if (!engine) {
        state.SkipWithError("the hotel scene did not load");
        return;
    }
    const auto outlines = PhysicsWorld::of(*engine)->colliderOutlines();
    double raw = std::numeric_limits<double>::max(), scene = raw;
    for (auto _ : state) {
        raw = std::min(raw, runRaw(outlines));
        scene = std::min(scene, runScene(*engine));
    }
    state.counters["raw_us_per_step"] = raw / kFrames * 1e6;
    state.counters["scene_us_per_frame"] = scene / kFrames * 1e6;
    reportRatio("scene_frame", scene / raw);
}
BENCHMARK(BM_SceneFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::bench
