#include "pileup.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "play/applicator_listener.h"
#include "play/character.h"

namespace hotel::bench {

namespace {
constexpr int kItems = 100;
}  // namespace

std::unique_ptr<Engine> pileUp() {
    SetupOptions o;
    o.echoLog = false;
    o.seed = 1;
    auto engine = makeEngine(EngineKind::Headless, o);
    if (!engine->loadSceneNow("RestaurantScene").empty()) return nullptr;
    SceneObject* layer = engine->findObject("Hotel/panel1/dropLayer");
    std::vector<SceneObject*> items, characters;
    for (auto* root : engine->roots())
        forEachInTree(*root, [&](SceneObject& c) {
            if (c.get<ApplicatorListener>()) items.push_back(&c);
            if (c.compareTag("character")) characters.push_back(&c);
        });
    if (items.empty() || !layer) return nullptr;
    std::vector<std::string> names;
    for (SceneObject* item : items) names.push_back(item->name());
    std::vector<SceneObject*> falling;
    for (int i = 0; i < kItems; ++i) {
        const std::size_t kind = static_cast<std::size_t>(i) % items.size();
        SceneObject& item = i < static_cast<int>(items.size()) ? *items[kind] : engine->copy(*items[kind], layer);
        item.setName(names[kind] + " #" + std::to_string(i));  // one path per collider for the raw side
        falling.push_back(&item);
    }
    falling.insert(falling.end(), characters.begin(), characters.end());
    for (std::size_t i = 0; i < falling.size(); ++i) {
        SceneObject& o = *falling[i];
        o.setParent(layer);
        o.setActive(true);
        o.setLocalScale({1, 1});
        o.setWorldRotation(0);
        o.setWorldPosition({-4.5f + 1.0f * static_cast<float>(i % 10), 0.0f + 1.2f * static_cast<float>(i / 10)});
        // Reactions off: an eaten cake or a seated guest would leave the scene simulating less than the raw
        // world. Contacts are still found, booked and delivered.
        for (Behaviour* b : {static_cast<Behaviour*>(o.get<ApplicatorListener>()),
                             static_cast<Behaviour*>(o.get<Character>())})
            if (b) b->setEnabled(false);
        Body& body = *o.get<Body>();
        body.setType(BodyType::Dynamic);
        body.setConstraints(Freeze::Rotation);
        body.setGravityScale(2);
    }
    // One frame brings the simulation up to the objects; the raw world starts from where that leaves them.
    engine->step(PhysicsWorld::kStepSeconds);
    return engine;
}

double runPileup(Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kPileupFrames; ++f) engine.step(PhysicsWorld::kStepSeconds);  // one physics step a frame
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace hotel::bench
