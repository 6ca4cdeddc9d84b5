// The window loop one display frame at a time, for the browser, whose page must return to it every frame.
#include <algorithm>

#include "app/window_loop.h"
#include "platform/core/engine.h"
#include "platform/render/game_window.h"
#include "platform/render/renderer.h"

namespace hotel {

namespace {
// A longer gap between two calls means the page was not shown (a hidden tab gets no display frames):
// game time stood still meanwhile.
constexpr double kLongestCallGap = 0.25;

double secondsOf(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

bool WindowLoop::frame() {
    WindowInput in;
    SDL_Event e;
    while (SDL_PollEvent(&e)) take(e, in);
    if (!handle(in)) return false;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastCall_ == 0 || !visible_ || secondsOf(now - lastCall_) > kLongestCallGap) lastStep_ = now;
    lastCall_ = now;
    if (!visible_) return true;
    const double since = secondsOf(now - lastStep_);
    // Idle: nothing to draw and nothing due yet. The step that ends the wait covers it.
    if (!busy_ && !dirty_ && engine_.changes() == drawnAt_ && (dueIn_ = dueIn()) > since) {
        if (engine_.choreDueIn() <= 0) engine_.doChores();
        ++counts_.sleeps;
        return true;
    }
    const double dt = busy_ ? std::min(since, kMaxFrameTime) : since;
    lastStep_ = now;
    try {
        if (script_ && scriptStart_) script_->playUntil(engine_, scriptTime() + dt);
    } catch (...) {
        script_.reset();
        throw;
    }
    engine_.step(dt);
    ++counts_.steps;
    if (renderer_.poll()) dirty_ = true;
    const bool drawing = dirty_ || engine_.changes() != drawnAt_;
    if (drawing) {
        draw();
        afterFirstFrame();
    }
    if (scriptOver()) {
        script_.reset();
        scriptStart_.reset();
    }
    busy_ = drawing || (dueIn_ = dueIn()) <= 0;
    return true;
}

}  // namespace hotel
