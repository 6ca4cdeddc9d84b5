// Engine figures: loading a large scene, and one frame of many behaviours with running sequences.
#include <filesystem>
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/scene_io/reflect.h"

namespace hotel::bench {
namespace {

// Load for the frame benchmark: each instance counts frames and also runs an endless sequence that
// turns its peer. The field names given to reflect are the keys writeScene puts in the JSON, so
// the two must change together.
class Ticker : public Behaviour {
public:
    static void reflect(ClassBuilder<Ticker>& c) { c.field("peer", &Ticker::peer).state("ticks", &Ticker::ticks); }
    Ref<SceneObject> peer;
    int ticks = 0;
    void onStart() override { start(loop()); }
    void onFrame(float) override { ++ticks; }
    // Each co_await hands control back; without it the endless loop would never return. At steps
    // of 1/60 s a wait of 0.05 s spans about three frames, so a sequence does not turn its peer on
    // every frame.
    Sequence loop() {
        for (;;) {
            co_await wait(0.05);
            if (peer) peer->setLocalRotation(peer->localRotation() + 1);
        }
    }
};
HOTEL_REGISTER(Ticker, "BenchTicker");

// 20 groups of 10 rows of 10 objects: 2,000 objects with a picture-less component and a link each.
std::filesystem::path writeScene(int objects, bool tickers) {
    auto dir = std::filesystem::temp_directory_path() / "hotel-bench" / "scenes";
    std::filesystem::create_directories(dir);
    nlohmann::json roots = nlohmann::json::array();
    int made = 0;
    // A group counts towards the total as well: 2000 gives 20 groups of 99 children, 1000 gives 10
    // groups with 990 children.
    for (int g = 0; made < objects; ++g) {
        nlohmann::json group{{"name", "group" + std::to_string(g)}, {"children", nlohmann::json::array()}};
        ++made;
        for (int i = 0; i < 99 && made < objects; ++i, ++made) {
            // Ten to a row: i = 37 lands at (7, 3).
            nlohmann::json o{{"name", std::string("o").append(std::to_string(i))}, {"position", {i % 10, i / 10}}, {"tag", "thing"}};
            // The outer braces make an array of one component object. The peer is the child's own
            // group, so 99 tickers turn the same object.
            if (tickers)
                o["components"] = {{{"type", "BenchTicker"}, {"peer", "group" + std::to_string(g)}}};
            else
                o["components"] = {{{"type", "Text"}, {"text", "hello"}}};
            group["children"].push_back(o);
        }
        roots.push_back(group);
    }
    const std::string name = tickers ? "tickers" : "big";
    std::ofstream(dir / (name + ".json")) << nlohmann::json{{"objects", roots}}.dump();
    // The content root, one level above scenes, as engineFor expects; the temporary stream has
    // already closed the file.
    return dir.parent_path();
}

std::unique_ptr<Engine> engineFor(const std::filesystem::path& content) {
    SetupOptions o;
    o.echoLog = false;
    o.seed = 1;
    o.contentDir = content;
    return makeEngine(EngineKind::Headless, o);
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    auto content = writeScene(2000, false);
    auto engine = engineFor(content);
    for (auto _ : state) {
        auto errors = engine->loadSceneNow("big");
        if (!errors.empty()) state.SkipWithError(errors.front().c_str());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

void BM_Frame1000BehavioursWithSequences(benchmark::State& state) {
    auto content = writeScene(1000, true);
    auto engine = engineFor(content);
    if (!engine->loadSceneNow("tickers").empty()) state.SkipWithError("scene did not load");
    // Keeps the work of the first frame after loading out of the timing.
    engine->step(1.0 / 60);
    for (auto _ : state) engine->step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000BehavioursWithSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hotel::bench
