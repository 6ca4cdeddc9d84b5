#include "app/window_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/game_window.h"
#include "platform/render/renderer.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"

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
}

WindowLoop::~WindowLoop() { engine_.setWakeHook({}); }

void WindowLoop::take(const SDL_Event& e, WindowInput& in) {
    // A window that is gone (the one a renderer probe used) says it was hidden; that is not ours.
    if (e.type == SDL_WINDOWEVENT && e.window.windowID != SDL_GetWindowID(&window_.window())) return;
    // Asked per event, not per frame: most frames have none.
    translator_.translate(e, window_.windowSize(), window_.pixelSize(), in);
}

bool WindowLoop::handle(const WindowInput& in) {
    if (in.quit) return false;
    if (in.toggleFullScreen) window_.toggleFullScreen();
    if (in.toggleDebug) {
        renderer_.debugView().toggle();
        dirty_ = true;
    }
    if (in.visible && *in.visible != visible_) {
        visible_ = *in.visible;
        if (auto* audio = engine_.module<AudioModule>()) audio->device().setPaused(!visible_);
    }
    if (in.redraw) {
        dirty_ = true;
        renderer_.invalidate();  // an exposed window may have lost what it showed
    }
    // The debug view names what is under the pointer.
    if (renderer_.debugView().enabled() && !in.events.empty()) dirty_ = true;
    for (auto& ev : in.events) engine_.input().push(ev);
    return true;
}

std::uint32_t WindowLoop::sleepMs(std::uint64_t now, std::uint64_t end, double slept) const {
    double ms = kLongestSleepMs;
    if (dueIn_ < Engine::kNoWork) ms = std::min(ms, std::ceil((dueIn_ - slept) * 1000));
    if (const double chore = engine_.choreDueIn(); chore < Engine::kNoWork) ms = std::min(ms, std::ceil(chore * 1000));
    if (auto wake = renderer_.wakeInMs()) ms = std::min(ms, static_cast<double>(*wake));
    if (end != 0) ms = std::min(ms, std::ceil(seconds(end > now ? end - now : 0) * 1000));
    return static_cast<std::uint32_t>(std::max(ms, 0.0));
}

void WindowLoop::rest(std::uint64_t end, double& slept, WindowInput& in) {
    SDL_Event e;
    for (;;) {
        const std::uint64_t before = SDL_GetPerformanceCounter();
        const bool woken = SDL_WaitEventTimeout(&e, static_cast<int>(sleepMs(before, end, slept))) != 0;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        slept += seconds(now - before);
        ++counts_.sleeps;
        if (woken) {
            take(e, in);
            return;
        }
        if (slept >= dueIn_ || renderer_.wakeInMs() || (end != 0 && now >= end)) return;
        // Woken by the clock alone before the game has work: what needs no frame (the music's next part)
        // is done, and the loop sleeps on. The step that ends the rest covers its time.
        engine_.doChores();
    }
}

void WindowLoop::play(const Script& script, double seconds) {
    script_.emplace(script);
    scriptStart_.reset();
    scriptEnd_ = std::max(seconds, script_->endsAt());
    dirty_ = true;  // the script's time starts at the next frame shown
}

double WindowLoop::scriptTime() const { return engine_.time() - *scriptStart_; }

bool WindowLoop::scriptOver() const {
    return script_ && scriptStart_ && script_->ended() && scriptTime() + 1e-9 >= scriptEnd_;
}

double WindowLoop::dueIn() const {
    const double engine = engine_.workDueIn();
    // Until the first frame is shown the window has its own reason to run.
    if (!script_ || !scriptStart_) return engine;
    const double next = script_->ended() ? scriptEnd_ : script_->nextEventAt();
    return std::min(engine, next - scriptTime());
}

void WindowLoop::draw() {
    if (window_.drawsInPlace()) window_.present(renderer_.drawChanged(engine_));
    else {
        renderer_.draw(engine_);
        window_.present({});
    }
    if (firstFrameSince_ != 0) {
        const double ms = seconds(SDL_GetPerformanceCounter() - firstFrameSince_) * 1000;
        engine_.log().info("window: first frame shown " + std::to_string(std::lround(ms)) + " ms after start");
        firstFrameSince_ = 0;
    }
    drawnAt_ = engine_.changes();
    dirty_ = false;
    if (script_ && !scriptStart_) scriptStart_ = engine_.time();
    ++counts_.drawn;
}

double WindowLoop::framePeriod() const {
    // A window that paces itself shows one physics step a frame: at 60 a second every sixth frame would
    // repeat the pose before it, and a swinging lamp would jerk.
    return window_.drawsInPlace() ? PhysicsWorld::kStepSeconds : kFramePeriod;
}

void WindowLoop::afterFirstFrame() {
    if (soundOpened_) return;
    soundOpened_ = true;
    if (auto* audio = engine_.module<AudioModule>()) audio->openDevice();
}

void WindowLoop::run(std::optional<double> runFor) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t begin = SDL_GetPerformanceCounter();
    const std::uint64_t end = runFor ? begin + static_cast<std::uint64_t>(*runFor * static_cast<double>(frequency)) : 0;
    std::uint64_t last = begin;
    const double period = framePeriod();
    double slept = 0;  // waiting on purpose is game time, unlike a stall
    for (;;) {
        WindowInput in;
        SDL_Event e;
        if (!visible_) {
            // Nobody can see the game: nothing is drawn and game time stands still until it is shown, so
            // nothing of the game's falls due meanwhile.
            dueIn_ = Engine::kNoWork;
            if (end != 0) {
                const std::uint64_t now = SDL_GetPerformanceCounter();
                if (now >= end) break;
                if (SDL_WaitEventTimeout(&e, static_cast<int>(sleepMs(now, end, 0))))
                    take(e, in);
            } else if (SDL_WaitEvent(&e)) {
                take(e, in);
            }
            ++counts_.sleeps;
            last = SDL_GetPerformanceCounter();
            slept = 0;
        } else if (!busy_ && !dirty_ && engine_.changes() == drawnAt_ && (dueIn_ = dueIn()) > 0) {
            rest(end, slept, in);
        }
        while (SDL_PollEvent(&e)) take(e, in);
        if (!handle(in)) break;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (end != 0 && now >= end) break;
        if (!visible_) continue;

        const double dt = std::clamp(seconds(now - last), 0.0, kMaxFrameTime + slept);
        last = now;
        slept = 0;
        // The script's frames that begin within this step: its event is input to this step.
        if (script_ && scriptStart_) script_->playUntil(engine_, scriptTime() + dt);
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
        if (drawing) afterFirstFrame();
        if (scriptOver()) break;
        // Something that moved this frame may move again next frame; the wait asks what is due when it comes.
        busy_ = drawing || (dueIn_ = dueIn()) <= 0;
        // Our own pace: a renderer may not wait for the display at all, or SDL may fake that wait; where
        // present did wait, the frame is already long enough and this sleeps not at all.
        if (busy_) {
            const double left = period - seconds(SDL_GetPerformanceCounter() - now);
            if (left > 0) SDL_Delay(static_cast<std::uint32_t>(std::ceil(left * 1000)));
        }
    }
}

}  // namespace hotel
