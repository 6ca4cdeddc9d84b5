#include "app/window_play.h"

#include <algorithm>
#include <ostream>

#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/render/game_window.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_input.h"

namespace hotel {

namespace {
constexpr double kMaxFrameTime = 0.1;      // a stall (window drag, debugger) is not a leap in game time
constexpr std::uint64_t kRasterSettleMs = 250;  // pictures are made again once a resize has settled
constexpr double kMinFrameTime = 1.0 / 120;     // where vsync does not hold the loop, it does not spin
}  // namespace

int playInWindow(const PlayOptions& options, std::ostream& err) {
    // Touches arrive as finger events; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SdlVideo video;
    if (!video.ok()) {
        err << "hotel play: no display to open a window on (" << SDL_GetError()
            << "); set DISPLAY or WAYLAND_DISPLAY, or use `hotel run` for a headless run\n";
        return 1;
    }
    std::string why;
    auto window = GameWindow::open("Hotel", options.fullScreen, why);
    if (!window) {
        err << "hotel play: " << why << "\n";
        return 1;
    }
    auto engine = makeEngine(EngineKind::Window);
    Renderer renderer(window->renderer(), engine->assets(), engine->log(), gamePictureSources());
    renderer.setRasterSettleMs(kRasterSettleMs);
    addDebugOutlines(*engine, renderer.debugView());
    auto* desktop = dynamic_cast<DesktopAppServices*>(&engine->app());
    // On the desktop the game's resolution request sets the logical size; the window stays as the
    // player left it.
    if (desktop) desktop->setResolutionHook([&renderer](int w, int h, bool) { renderer.setLogicalSize({w, h}); });

    auto errors = engine->loadSceneNow(options.scene);
    if (!errors.empty()) {
        err << "hotel play: scene '" << options.scene << "' could not be loaded:\n";
        for (auto& e : errors) err << "  " << e << "\n";
        return 1;
    }

    SdlInputTranslator translator;
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        WindowInput in;
        SDL_Event e;
        const PixelSize windowSize = window->windowSize(), pixels = window->pixelSize();
        while (SDL_PollEvent(&e)) translator.translate(e, windowSize, pixels, in);
        if (in.quit) break;
        if (in.toggleFullScreen) window->toggleFullScreen();
        if (in.toggleDebug) renderer.debugView().toggle();
        for (auto& ev : in.events) engine->input().push(ev);

        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double dt = std::clamp(static_cast<double>(now - last) / frequency, 0.0, kMaxFrameTime);
        last = now;
        engine->step(dt);
        if (desktop && desktop->quitRequested()) break;
        renderer.draw(*engine);
        SDL_RenderPresent(&window->renderer());
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < kMinFrameTime) SDL_Delay(static_cast<Uint32>((kMinFrameTime - spent) * 1000));
    }
    return 0;
}

}  // namespace hotel
