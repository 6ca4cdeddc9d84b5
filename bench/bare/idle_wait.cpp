// The bare side of the idle frame: a bare SDL program that opens a window like the game's (its size, SDL's
// software renderer with framebuffer acceleration off), draws one frame and says "ready" on stdout once the
// window's own events are taken. Told "go" on stdin, it waits for events for the seconds given, waking once
// a second as the game's loop does at the latest, and prints the CPU seconds its thread used meanwhile. Its
// window stays until stdin ends, so that its going is no event in the other's measured seconds.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "bare_window.h"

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
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!openBareWindow("idle", window, renderer)) return 1;
    SDL_Event e;
    auto waitUntil = [&e](std::uint64_t end) {
        for (std::uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64())
            SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(end - now, 1000)));
    };
    waitUntil(SDL_GetTicks64() + 250);  // the window's own events (map, expose)
    std::puts("ready");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin)) return 1;
    const double before = threadCpuSeconds();
    waitUntil(SDL_GetTicks64() + static_cast<std::uint64_t>(seconds * 1000));
    std::printf("%.9f\n", threadCpuSeconds() - before);
    std::fflush(stdout);
    while (std::fgets(line, sizeof line, stdin)) {}
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
