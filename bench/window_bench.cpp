// The window loop in a real X11 window (Xvfb when no display is set) with the renderer this machine gets:
// a second of the reception with its swinging lamp against a bare SDL loop that recomposes only the lamp's
// rectangle, the lamp turned anew each frame, and presents only that rectangle (ratio busy_frame; each side
// the CPU of the thread that runs it); and, in an offscreen window, the peak memory of a tour of every place.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/window_loop.h"
#include "bench_window.h"
#include "ratio.h"
#include "raw_copy.h"
#include "thread_cpu.h"

namespace hotel::bench {
namespace {

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// Until the place moves as it will for ever (its swinging lamp has met every angle of its swing): a
// second in which no picture was being made and no turned or scaled picture was made, after `atLeast`
// seconds (the loading card) and at most `atMost`. The window a child looks at has been there that long;
// the seconds before cost more, as the pictures of the place are made.
void settleMoving(WindowLoop& loop, const Renderer& renderer, int atLeast, int atMost) {
    auto made = [&renderer] { return renderer.turnedPictures().made() + renderer.turnedPictures().scaledMade(); };
    for (int second = 0; second < atMost; ++second) {
        const std::uint64_t before = made();
        loop.run(1.0);
        if (second + 1 >= atLeast && made() == before && renderer.pictures().pending() == 0) return;
    }
}

// The bare side of a busy frame: what a program that knows what moves would do. Each frame it recomposes,
// clipped to the rectangle the turned copies (the lamp) covered in the frame before and cover now, the
// copies of the game's frame that reach it, the lamp turned anew, and presents only that rectangle.
SDL_Rect turnedArea(const std::vector<DrawnCopy>& frame) {
    SDL_Rect area{};
    for (const DrawnCopy& c : frame) {
        if (c.angle == 0) continue;
        const float r = std::hypot(c.dst.w, c.dst.h) / 2 + 2;
        const float cx = c.dst.x + c.dst.w / 2, cy = c.dst.y + c.dst.h / 2;
        const SDL_Rect b{static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(2 * r) + 1,
                         static_cast<int>(2 * r) + 1};
        if (area.w == 0) area = b;
        else SDL_UnionRect(&area, &b, &area);
    }
    return area;
}

void recompose(SDL_Window& window, SDL_Renderer& sdl, const std::vector<DrawnCopy>& frame, const SDL_Rect& area) {
    SDL_RenderSetClipRect(&sdl, &area);
    SDL_SetRenderDrawBlendMode(&sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&sdl, 0, 0, 0, 255);
    SDL_RenderFillRect(&sdl, &area);
    for (const DrawnCopy& c : frame) {
        const SDL_Rect reach{static_cast<int>(c.dst.x) - static_cast<int>(c.dst.h), static_cast<int>(c.dst.y) - static_cast<int>(c.dst.w),
                             static_cast<int>(c.dst.w + 2 * c.dst.h) + 2, static_cast<int>(c.dst.h + 2 * c.dst.w) + 2};
        if (SDL_HasIntersection(&reach, &area)) copyRaw(sdl, c);
    }
    SDL_RenderFlush(&sdl);
    SDL_RenderSetClipRect(&sdl, nullptr);
    SDL_UpdateWindowSurfaceRects(&window, &area, 1);
}

void BM_BusyFrame(benchmark::State& state) {
    Window w("RestaurantScene", true);
    if (!w.ok()) {
        state.SkipWithError(("no X11 window: " + w.why).c_str());
        return;
    }
    if (!w.window->drawsInPlace()) {
        state.SkipWithError("the window draws with GL here; the bare side is the software renderer's floor");
        return;
    }
    WindowLoop loop(*w.window, *w.engine, *w.renderer);
    settleMoving(loop, *w.renderer, 6, 30);  // the loading card, then the reception with its lamp swinging
    double ours = 0, bare = 0, beside = 0;
    std::uint64_t drawn = 0;
    for (auto _ : state) {
        // One second of ours...
        const std::uint64_t before = loop.counts().drawn;
        const OtherThreads others;
        const double t0 = threadCpuSeconds();
        loop.run(1.0);
        ours += threadCpuSeconds() - t0;
        beside += others.secondsSince();
        const std::uint64_t n = loop.counts().drawn - before;
        drawn += n;
        // ...a second of its frames recorded, as the loop draws them...
        std::vector<std::vector<DrawnCopy>> frames;
        w.renderer->recordFrames(&frames);
        loop.run(1.0);
        w.renderer->recordFrames(nullptr);
        if (frames.size() < 2 || n == 0) continue;
        // ...and as many frames of the bare loop at the same pace.
        const double period = 1.0 / static_cast<double>(n);
        const double t1 = threadCpuSeconds();
        for (std::uint64_t i = 0; i < n; ++i) {
            const std::uint64_t start = SDL_GetPerformanceCounter();
            const auto& now = frames[1 + i % (frames.size() - 1)];
            const auto& was = frames[i % (frames.size() - 1)];
            SDL_Rect area = turnedArea(now);
            const SDL_Rect old = turnedArea(was);
            SDL_UnionRect(&area, &old, &area);
            recompose(w.window->window(), w.window->renderer(), now, area);
            const double left = period - static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                                               static_cast<double>(SDL_GetPerformanceFrequency());
            if (left > 0) SDL_Delay(static_cast<std::uint32_t>(left * 1000 + 0.999));
        }
        bare += threadCpuSeconds() - t1;
    }
    const double seconds = static_cast<double>(state.iterations());
    const double ratio = bare > 0 ? ours / bare : 0;
    state.counters["ratio"] = ratio;
    state.counters["fps"] = static_cast<double>(drawn) / seconds;
    char note[200];
    std::snprintf(note, sizeof note, "loop %.1f %% of a core at %.0f frames a second, bare SDL %.1f %%; the game's other threads %.1f %%",
                  100 * ours / seconds, static_cast<double>(drawn) / seconds, 100 * bare / seconds, 100 * beside / seconds);
    reportRatio("busy_frame", ratio, note);
}
BENCHMARK(BM_BusyFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every scene, and every place of the hotel in turn, drawn in the window loop; the peak RSS of it.
void BM_TourPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        const long startKb = statusKb("VmRSS:");
        {
            Window w("main");
            if (!w.ok()) {
                state.SkipWithError(("no offscreen window: " + w.why).c_str());
                return;
            }
            WindowLoop loop(*w.window, *w.engine, *w.renderer);
            settle(loop, 8);
            for (const char* scene : {"outdoorScene", "RestaurantScene"}) {
                w.engine->loadSceneNow(scene);
                settle(loop, 8);
            }
            const char* places[] = {"panel1", "panel2", "panel3", "panel4", "panel5", "panel6", "panel8"};
            for (int round = 0; round < 2; ++round)
                for (const char* shown : places) {
                    for (const char* p : places)
                        if (SceneObject* o = w.engine->findObject(std::string("Hotel/") + p, false)) o->setActive(p == shown);
                    settle(loop, 4);
                }
        }
        const long peakKb = statusKb("VmHWM:");
        state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
        char text[120];
        std::snprintf(text, sizeof text, "%.1f MB (%.1f MB before the window opened)", static_cast<double>(peakKb) / 1024,
                      static_cast<double>(startKb) / 1024);
        reportFigure("tour_peak_rss", text);
    }
}
BENCHMARK(BM_TourPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hotel::bench
