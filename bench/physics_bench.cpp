// Physics overhead: 300 dynamic boxes piling on a floor for 600 steps, through our layer and through a raw
// Box2D world with the same bodies and fixtures, interleaved in one run; prints ratio physics_overhead.
#include <algorithm>
#include <chrono>
#include <limits>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "ratio.h"

namespace hotel::bench {
namespace {

constexpr int kBoxes = 300;
constexpr int kSteps = 600;
constexpr float kSide = 0.5f;

// A pile of 20 columns and 15 rows above a floor whose top is at -3.5; every second row shifted half a box.
Vec2 boxPosition(int i) {
    const int row = i / 20, col = i % 20;
    return {-6.0f + col * 0.6f + (row % 2) * 0.25f, -3.0f + row * 0.6f};
}

double runRaw() {
    b2World world(b2Vec2(0, PhysicsWorld::kGravity));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape floor;
    floor.SetAsBox(10, 0.5f, b2Vec2(0, -4), 0);
    ground->CreateFixture(&floor, 0);
    for (int i = 0; i < kBoxes; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {boxPosition(i).x, boxPosition(i).y};
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(kSide / 2, kSide / 2);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1;
        fd.friction = 0.2f;
        body->CreateFixture(&fd);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) world.Step(static_cast<float>(PhysicsWorld::kStepSeconds), 8, 3);
    return seconds(std::chrono::steady_clock::now() - start);
}

double runLayer() {
    SetupOptions o;
    o.echoLog = false;
    o.seed = 1;
    auto engine = makeEngine(EngineKind::Headless, o);
    SceneObject& floor = engine->create("floor");
    floor.setLocalPosition({0, -4});
    floor.add<BoxCollider>().setSize({20, 1});
    for (int i = 0; i < kBoxes; ++i) {
        SceneObject& box = engine->create("box" + std::to_string(i));
        box.setLocalPosition(boxPosition(i));
        box.add<Body>();
        box.add<BoxCollider>().setSize({kSide, kSide});
    }
    PhysicsWorld& physics = *PhysicsWorld::of(*engine);
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) physics.step();
    return seconds(std::chrono::steady_clock::now() - start);
}

void BM_PhysicsOverhead(benchmark::State& state) {
    double raw = std::numeric_limits<double>::max(), layer = raw;
    for (auto _ : state) {
        raw = std::min(raw, runRaw());
        layer = std::min(layer, runLayer());
    }
    state.counters["raw_ms"] = raw * 1000;
    state.counters["layer_ms"] = layer * 1000;
    reportRatio("physics_overhead", layer / raw);
}
BENCHMARK(BM_PhysicsOverhead)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::bench
