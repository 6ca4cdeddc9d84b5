/*
 * Opens the game in a window and runs it until the loop ends, turning the outcome into an exit
 * code. playInWindow reads the script first; openWindowGame then builds video, window, engine,
 * renderer and loop in that order, since later parts hold references to earlier ones. The finished
 * WindowGame owns them all, and a step that fails returns null, which also tears down what was
 * already built.
 */
#include "app/window_play.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <ostream>

#include "app/engine_setup.h"
#include "app/paths.h"
#include "app/script.h"
#include "app/window_loop.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/render/game_window.h"
#include "platform/render/renderer.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"

namespace hotel {

namespace {
constexpr std::uint64_t kRasterSettleMs = 250;  // pictures are made again once a resize has settled
constexpr std::size_t kDefaultTextureMegabytes = 16;
}  // namespace

std::size_t textureBudget(Engine& engine) {
    // The settings reader has refused a value out of 1 to 4096 (settings_file.cpp).
    const std::string text = engine.setting("textureMegabytes");
    // from_chars leaves mb alone when it finds no number, so the default survives a failed parse
    // as well as an empty setting.
    std::size_t mb = kDefaultTextureMegabytes;
    if (!text.empty()) [[maybe_unused]] auto parsed = std::from_chars(text.data(), text.data() + text.size(), mb);
    // Megabytes to bytes: the default 16 becomes 16 << 20 = 16777216.
    return mb << 20;
}

void setUpWindowRenderer(Renderer& renderer, const GameWindow& window, Engine& engine) {
    renderer.setRasterSettleMs(kRasterSettleMs);
    renderer.setTextureBudget(textureBudget(engine));
    // Both switches follow drawsInPlace(), the same answer by which WindowLoop::draw() chooses
    // drawChanged() over a full draw.
    renderer.setTurnedPictures(window.drawsInPlace());
    renderer.setScaledPictures(window.drawsInPlace());
}

// Defined here, where the includes complete the forward-declared types; with the header alone,
// unique_ptr could not delete them.
WindowGame::WindowGame() = default;
WindowGame::WindowGame(WindowGame&&) noexcept = default;
WindowGame::~WindowGame() = default;

std::unique_ptr<WindowGame> openWindowGame(const PlayOptions& options, std::uint64_t started, std::ostream& err,
                                           int& status) {
    // Failure is the standing answer, so each early return below carries exit code 1; only the
    // last step sets 0.
    status = 1;
    auto game = std::make_unique<WindowGame>();
    // Touches arrive as finger events; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    game->video = std::make_unique<SdlVideo>();
    if (!game->video->ok()) {
        err << "hotel play: no display to open a window on (" << SDL_GetError()
            << "); set DISPLAY or WAYLAND_DISPLAY, or use `hotel run` for a headless run\n";
        return nullptr;
    }
    std::string why;
    game->window = GameWindow::open("Hotel", options.fullScreen, why);
    if (!game->window) {
        err << "hotel play: " << why << "\n";
        return nullptr;
    }
    GameWindow& window = *game->window;
    SetupOptions setup;
    setup.showToasts = options.showToasts;
    game->engine = makeEngine(EngineKind::Window, setup);
    Engine& engine = *game->engine;
    if (!window.rendererNote().empty()) engine.log().info(window.rendererNote());
    game->renderer = std::make_unique<Renderer>(window.renderer(), engine.assets(), engine.log(), gamePictureSources());
    Renderer& renderer = *game->renderer;
    setUpWindowRenderer(renderer, window, engine);
    renderer.texts().keepFirstFrame(userArtCacheDir());
    addDebugOutlines(engine, renderer.debugView());
    // Null when the services are of another kind; the loop then skips its quitRequested() check.
    auto* desktop = dynamic_cast<DesktopAppServices*>(&engine.app());
    // On the desktop the game's resolution request sets the logical size; the window stays as the
    // player left it.
    if (desktop)
        desktop->setResolutionHook([&renderer, &engine](int w, int h, bool) {
            renderer.setLogicalSize({w, h});
            engine.markChanged();
        });

    auto errors = engine.loadSceneNow(options.scene);
    if (!errors.empty()) {
        err << "hotel play: scene '" << options.scene << "' could not be loaded:\n";
        for (auto& e : errors) err << "  " << e << "\n";
        return nullptr;
    }

    // The loop sets the engine's wake hook and clears it in its destructor, so it must be
    // destroyed before the engine.
    game->loop = std::make_unique<WindowLoop>(window, engine, renderer, desktop);
    game->loop->reportFirstFrame(started);
    if (options.firstFrameOnly) game->loop->stopAfterFirstFrame();
    status = 0;
    return game;
}

int playInWindow(const PlayOptions& options, std::ostream& err) {
    // Read first, so the reported first-frame time also covers loading the script, the window and
    // the scene.
    const std::uint64_t started = SDL_GetPerformanceCounter();
    // A bad script is refused before a window opens.
    std::optional<Script> read = loadInputScript(options.input, err);
    if (!read) return 2;
    int status = 0;
    auto game = openWindowGame(options, started, err, status);
    if (!game) return status;
    // The later end wins: with seconds at 5 and a script ending at 8, the run closes at 8 game
    // seconds. With neither option, play() is not called and no script end stops the run.
    if (options.input || options.seconds) game->loop->play(*read, options.seconds.value_or(0));
    try {
        game->loop->run();
    } catch (const ScriptError& e) {
        err << e.what() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace hotel
