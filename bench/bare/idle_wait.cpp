// The bare side of the idle frame: a bare SDL program that opens a window like the game's (its size, SDL's
// software renderer with framebuffer acceleration off), draws one frame, says "ready" on stdout once the
// window's own events are taken, waits for events for the seconds given, waking once a second as the game's
// loop does at the latest, and ends by printing the CPU seconds its thread used while it waited.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

namespace {
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect usable{0, 0, 1440, 720};
    SDL_GetDisplayUsableBounds(0, &usable);
    int w = 1440, h = 720;
    if (usable.w < w || usable.h < h) {
        h = std::max(1, std::min(usable.h, usable.w / 2));
        w = h * 2;
    }
    SDL_Window* window = SDL_CreateWindow("idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 250, 220, 160, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Event e;
    auto waitUntil = [&e](std::uint64_t end) {
        for (std::uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64())
            SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(end - now, 1000)));
    };
    waitUntil(SDL_GetTicks64() + 250);  // the window's own events (map, expose)
    std::puts("ready");
    std::fflush(stdout);
    const double before = threadCpuSeconds();
    waitUntil(SDL_GetTicks64() + static_cast<std::uint64_t>(seconds * 1000));
    std::printf("%.9f\n", threadCpuSeconds() - before);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
