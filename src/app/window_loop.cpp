#include "app/window_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/render/game_window.h"
#include "platform/render/renderer.h"
#include "platform/services/app_services.h"

namespace hotel {

namespace {
double seconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

WindowLoop::WindowLoop(GameWindow& window, Engine& engine, Renderer& renderer, DesktopAppServices* desktop)
    : window_(window), engine_(engine), renderer_(renderer), desktop_(desktop) {
    // A call posted from another thread wakes the loop from its sleep.
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ != static_cast<std::uint32_t>(-1))
        engine_.setWakeHook([type = wakeEvent_] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        });
    SDL_RendererInfo info{};
    SDL_DisplayMode mode{};
    const bool vsync = SDL_GetRendererInfo(&window_.renderer(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    const int display = SDL_GetWindowDisplayIndex(&window_.window());
    const bool slowDisplay = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 &&
                             mode.refresh_rate <= 61;
    vsyncPaces_ = vsync && slowDisplay;
}

WindowLoop::~WindowLoop() { engine_.setWakeHook({}); }

bool WindowLoop::handle(const WindowInput& in) {
    if (in.quit) return false;
    if (in.toggleFullScreen) window_.toggleFullScreen();
    if (in.toggleDebug) {
        renderer_.debugView().toggle();
        dirty_ = true;
    }
    if (in.visible) visible_ = *in.visible;
    if (in.redraw) dirty_ = true;
    // The debug view names what is under the pointer.
    if (renderer_.debugView().enabled() && !in.events.empty()) dirty_ = true;
    for (auto& ev : in.events) engine_.input().push(ev);
    return true;
}

std::uint32_t WindowLoop::sleepMs(std::uint64_t now, std::uint64_t end) const {
    double ms = kLongestSleepMs;
    if (dueIn_ < Engine::kNoWork) ms = std::min(ms, std::ceil(dueIn_ * 1000));
    if (auto wake = renderer_.wakeInMs()) ms = std::min(ms, static_cast<double>(*wake));
    if (end != 0) ms = std::min(ms, std::ceil(seconds(end > now ? end - now : 0) * 1000));
    return static_cast<std::uint32_t>(std::max(ms, 0.0));
}

void WindowLoop::draw() {
    renderer_.draw(engine_);
    SDL_RenderPresent(&window_.renderer());
    drawnAt_ = engine_.changes();
    dirty_ = false;
    ++counts_.drawn;
}

void WindowLoop::run(std::optional<double> runFor) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t begin = SDL_GetPerformanceCounter();
    const std::uint64_t end = runFor ? begin + static_cast<std::uint64_t>(*runFor * static_cast<double>(frequency)) : 0;
    std::uint64_t last = begin;
    double slept = 0;  // waiting on purpose is game time, unlike a stall
    for (;;) {
        WindowInput in;
        SDL_Event e;
        const PixelSize windowSize = window_.windowSize(), pixels = window_.pixelSize();
        if (!visible_) {
            // Nobody can see the game: nothing is drawn and game time stands still until it is shown.
            if (end != 0) {
                const std::uint64_t now = SDL_GetPerformanceCounter();
                if (now >= end) break;
                if (SDL_WaitEventTimeout(&e, static_cast<int>(sleepMs(now, end))))
                    translator_.translate(e, windowSize, pixels, in);
            } else if (SDL_WaitEvent(&e)) {
                translator_.translate(e, windowSize, pixels, in);
            }
            ++counts_.sleeps;
            last = SDL_GetPerformanceCounter();
            slept = 0;
        } else if (!busy_ && !dirty_ && engine_.changes() == drawnAt_ && (dueIn_ = engine_.workDueIn()) > 0) {
            const std::uint64_t before = SDL_GetPerformanceCounter();
            if (SDL_WaitEventTimeout(&e, static_cast<int>(sleepMs(before, end))))
                translator_.translate(e, windowSize, pixels, in);
            slept += seconds(SDL_GetPerformanceCounter() - before);
            ++counts_.sleeps;
        }
        while (SDL_PollEvent(&e)) translator_.translate(e, windowSize, pixels, in);
        if (!handle(in)) break;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (end != 0 && now >= end) break;
        if (!visible_) continue;

        const double dt = std::clamp(seconds(now - last), 0.0, kMaxFrameTime + slept);
        last = now;
        slept = 0;
        engine_.step(dt);
        ++counts_.steps;
        if (desktop_ && desktop_->quitRequested()) break;
        if (renderer_.poll()) dirty_ = true;
        const bool drawing = dirty_ || engine_.changes() != drawnAt_;
        if (drawing) draw();
        if (drawing && firstFrameOnly_) {
            std::fputs("first frame\n", stdout);
            std::fflush(stdout);
            break;
        }
        dueIn_ = engine_.workDueIn();
        // Something that moved this frame may move again next frame.
        busy_ = drawing || dueIn_ <= 0;
        if (busy_ && !(drawing && vsyncPaces_)) {
            const double spent = seconds(SDL_GetPerformanceCounter() - now);
            if (spent < kFramePeriod) SDL_Delay(static_cast<std::uint32_t>((kFramePeriod - spent) * 1000));
        }
    }
}

}  // namespace hotel
