// The window loop at rest: CPU time of one idle second of the menu in an offscreen window, against one
// second of nothing but SDL_WaitEventTimeout in the same run; prints ratio idle_frame.
#include <time.h>

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "app/engine_setup.h"
#include "app/window_loop.h"
#include "platform/core/engine.h"
#include "platform/render/game_window.h"
#include "platform/render/renderer.h"
#include "ratio.h"

namespace hotel::bench {
namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One second of waiting for events that never come, as the loop does at its cheapest.
double waitingSecond() {
    const double before = cpuSeconds();
    const std::uint64_t end = SDL_GetTicks64() + 1000;
    SDL_Event e;
    for (std::uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64())
        SDL_WaitEventTimeout(&e, static_cast<int>(end - now));
    return cpuSeconds() - before;
}

void BM_IdleFrame(benchmark::State& state) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SdlVideo video;
    std::string why;
    auto window = video.ok() ? GameWindow::open("idle frame", false, why) : nullptr;
    if (!window) {
        state.SkipWithError(("no offscreen window: " + why + SDL_GetError()).c_str());
        return;
    }
    SetupOptions o;
    o.echoLog = false;
    o.seed = 1;
    auto engine = makeEngine(EngineKind::Window, o);
    Renderer renderer(window->renderer(), engine->assets(), engine->log(), gamePictureSources());
    if (!engine->loadSceneNow("main").empty()) {
        state.SkipWithError("the menu could not be loaded");
        return;
    }
    WindowLoop loop(*window, *engine, renderer);
    // Until the menu has come to rest: its first frames, pictures and opening panel.
    for (int i = 0; i < 40; ++i) {
        const std::uint64_t drawn = loop.counts().drawn;
        loop.run(0.25);
        if (i > 0 && loop.counts().drawn == drawn) break;
    }
    double looped = 0, waited = 0;
    std::uint64_t drawnWhileIdle = 0;
    for (auto _ : state) {
        const std::uint64_t drawn = loop.counts().drawn;
        const double before = cpuSeconds();
        loop.run(1.0);
        looped += cpuSeconds() - before;
        drawnWhileIdle += loop.counts().drawn - drawn;
        waited += waitingSecond();
    }
    const double seconds = static_cast<double>(state.iterations());
    const double ratio = waited > 0 ? looped / waited : 0;
    state.counters["ratio"] = ratio;
    state.counters["core_share"] = looped / seconds;
    state.counters["drawn"] = static_cast<double>(drawnWhileIdle);
    char note[128];
    std::snprintf(note, sizeof note, "idle: %.2f %% of a core, waiting alone %.2f %%, %llu frames drawn",
                  100 * looped / seconds, 100 * waited / seconds, static_cast<unsigned long long>(drawnWhileIdle));
    reportRatio("idle_frame", ratio, note);
}
BENCHMARK(BM_IdleFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hotel::bench
