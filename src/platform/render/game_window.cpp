/*
 * Opens the desktop window, settles which renderer draws into it, and shows finished frames.
 * GameWindow::open works in stages: the video driver must be one that shows windows, then the
 * window is made, then a renderer is tried and its GL driver's name is tested for a CPU
 * rasteriser. SDL's video subsystem must be up before open is called, as it asks SDL for the
 * current driver and displays. Later, present follows the outcome: a software renderer updates the
 * given rectangles, another kind presents the whole frame.
 */
#include "platform/render/game_window.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace hotel {

namespace {
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The renderer string of the GL context that an SDL GL renderer has just made current; empty otherwise.
std::string glRendererName(SDL_Renderer& renderer) {
    SDL_RendererInfo info{};
    // The name must begin with "opengl", which also admits the OpenGL ES backends; for another
    // backend the result is empty, and isSoftwareRasteriser answers false to that.
    if (SDL_GetRendererInfo(&renderer, &info) != 0 || !info.name || std::string_view(info.name).find("opengl") != 0)
        return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// SDL's own renderer, drawing straight into the window's pixels; it cannot wait for the display, so
// the window loop paces itself.
RendererPtr softwareRenderer(SDL_Window& window) {
    // Set before the renderer first asks for the window's surface, since SDL may otherwise back
    // that surface with an accelerated texture and bring a GPU driver in again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return RendererPtr(SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE));
}
}  // namespace

bool noGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Every GL driver that draws on a GPU here opens one of these; without them GL can only rasterise on
    // the CPU, and loading it to find that out costs a fifth of a second and tens of megabytes for good.
    std::error_code ec;
    // Given an error code, the constructor does not throw on a missing directory: the iterator
    // equals the end and the loop is skipped.
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0 || e.path().filename().string().rfind("card", 0) == 0)
            return false;
    return !std::filesystem::exists("/dev/nvidia0", ec);
#else
    return false;
#endif
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    constexpr std::array<std::string_view, 6> kCpuRasterisers{"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                                              "swiftshader", "lavapipe"};
    // A substring is enough, because drivers add details: "llvmpipe (LLVM, 256 bits)" still
    // matches.
    return std::any_of(kCpuRasterisers.begin(), kCpuRasterisers.end(),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

bool showsWindows(std::string_view driver, std::string_view requested) {
    if (driver.empty()) return false;
    if (driver != "offscreen" && driver != "dummy") return true;
    // SDL_strcasecmp needs terminated strings, which a string_view does not promise, hence the
    // copies. Driver "dummy" with "DUMMY" requested gives true; "offscreen" with nothing requested
    // gives false.
    return !requested.empty() && SDL_strcasecmp(std::string(requested).c_str(), std::string(driver).c_str()) == 0;
}

std::unique_ptr<GameWindow> GameWindow::open(const std::string& title, bool fullScreen, std::string& why) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (!showsWindows(driver ? driver : "", requested ? requested : "")) {
        why = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable); "
              "`hotel run` plays a scene without one";
        return nullptr;
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        why = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Rect usable{0, 0, static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight)};
    SDL_GetDisplayUsableBounds(0, &usable);
    // A usable area of 1366 x 728 is narrower than 1440, so the height becomes min(728, 683) and
    // the window 1366 x 683.
    const PixelSize size = initialWindowSize({usable.w, usable.h});
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto openWindow = [&] {
        WindowPtr w(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags));
        if (w) SDL_SetWindowMinimumSize(w.get(), 360, 180);
        return w;
    };
    WindowPtr window = openWindow();
    if (!window) {
        why = std::string("the window could not be opened: ") + SDL_GetError();
        return nullptr;
    }
    std::string note;
    // SDL_GetHint also reads the environment variable of that name. A renderer asked for there
    // skips both the device check and the rasteriser check below.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool choose = !(asked && *asked);
    RendererPtr renderer;
    if (choose && noGpuDevice()) note = "renderer: no GPU device here; drawing with SDL's software renderer";
    else renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer && choose) {
        const std::string gl = glRendererName(*renderer);
        if (isSoftwareRasteriser(gl)) {
            // A fresh window without GL lets the driver go, with its threads and its memory.
            renderer.reset();
            // The renderer is released first because it draws into the old window, which is
            // destroyed only once its replacement has been created.
            window = openWindow();
            if (!window) {
                why = std::string("the window could not be opened: ") + SDL_GetError();
                return nullptr;
            }
            renderer = softwareRenderer(*window);
            note = "renderer: the GL driver (" + gl + ") rasterises on the CPU; drawing with SDL's software renderer";
        }
    }
    // Also the fallback when the accelerated renderer could not be created; the note then stays
    // empty.
    if (!renderer) renderer = softwareRenderer(*window);
    if (!renderer) {
        why = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<GameWindow>(std::move(window), std::move(renderer), std::move(note));
}

PixelSize GameWindow::windowSize() const {
    PixelSize s;
    SDL_GetWindowSize(window_.get(), &s.w, &s.h);
    return s;
}

// Can exceed windowSize, as the window allows high DPI: 1440 x 720 units at a scale of 2 are 2880
// x 1440 pixels.
PixelSize GameWindow::pixelSize() const {
    PixelSize s;
    SDL_GetRendererOutputSize(renderer_.get(), &s.w, &s.h);
    return s;
}

bool GameWindow::drawsInPlace() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void GameWindow::present(const std::vector<SDL_Rect>& rects) {
    if (!drawsInPlace()) {
        SDL_RenderPresent(renderer_.get());
        return;
    }
    // The software renderer's present would copy the whole window surface to the screen.
    SDL_RenderFlush(renderer_.get());
    // SDL batches drawing commands, so the flush has to come before this copy or the newest ones
    // could be absent from the surface. With no rectangles the screen keeps what it shows.
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), static_cast<int>(rects.size()));
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test holds for the mode setFullScreen
// uses.
bool GameWindow::fullScreen() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

void GameWindow::setFullScreen(bool on) { SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

}  // namespace hotel
