#include "app/window_play.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <ostream>

#include "app/engine_setup.h"
#include "app/script.h"
#include "app/window_loop.h"
#include "platform/core/engine.h"
#include "platform/render/game_window.h"
#include "platform/render/renderer.h"

namespace hotel {

namespace {
constexpr std::uint64_t kRasterSettleMs = 250;  // pictures are made again once a resize has settled
constexpr std::size_t kDefaultTextureMegabytes = 16;
}  // namespace

std::size_t textureBudget(Engine& engine) {
    // The settings reader has refused a value out of 1 to 4096 (settings_file.cpp).
    const std::string text = engine.setting("textureMegabytes");
    std::size_t mb = kDefaultTextureMegabytes;
    if (!text.empty()) [[maybe_unused]] auto parsed = std::from_chars(text.data(), text.data() + text.size(), mb);
    return mb << 20;
}

int playInWindow(const PlayOptions& options, std::ostream& err) {
    const std::uint64_t started = SDL_GetPerformanceCounter();
    // A bad script is refused before a window opens.
    std::optional<Script> read = loadInputScript(options.input, err);
    if (!read) return 2;
    Script script = std::move(*read);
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
    SetupOptions setup;
    setup.showToasts = options.showToasts;
    auto engine = makeEngine(EngineKind::Window, setup);
    if (!window->rendererNote().empty()) engine->log().info(window->rendererNote());
    Renderer renderer(window->renderer(), engine->assets(), engine->log(), gamePictureSources());
    renderer.setRasterSettleMs(kRasterSettleMs);
    renderer.setTextureBudget(textureBudget(*engine));
    renderer.setTurnedPictures(window->drawsInPlace());
    addDebugOutlines(*engine, renderer.debugView());
    auto* desktop = dynamic_cast<DesktopAppServices*>(&engine->app());
    // On the desktop the game's resolution request sets the logical size; the window stays as the
    // player left it.
    if (desktop)
        desktop->setResolutionHook([&renderer, &engine = *engine](int w, int h, bool) {
            renderer.setLogicalSize({w, h});
            engine.markChanged();
        });

    auto errors = engine->loadSceneNow(options.scene);
    if (!errors.empty()) {
        err << "hotel play: scene '" << options.scene << "' could not be loaded:\n";
        for (auto& e : errors) err << "  " << e << "\n";
        return 1;
    }

    WindowLoop loop(*window, *engine, renderer, desktop);
    loop.reportFirstFrame(started);
    if (options.firstFrameOnly) loop.stopAfterFirstFrame();
    if (options.input || options.seconds) loop.play(script, options.seconds.value_or(0));
    try {
        loop.run();
    } catch (const ScriptError& e) {
        err << e.what() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace hotel
