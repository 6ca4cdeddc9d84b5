#include "platform/render/game_window.h"

namespace hotel {

bool showsWindows(std::string_view driver, std::string_view requested) {
    if (driver.empty()) return false;
    if (driver != "offscreen" && driver != "dummy") return true;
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
    const PixelSize size = initialWindowSize({usable.w, usable.h});
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags));
    if (!window) {
        why = std::string("the window could not be opened: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window.get(), 360, 180);
    RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) {
        why = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<GameWindow>(std::move(window), std::move(renderer));
}

PixelSize GameWindow::windowSize() const {
    PixelSize s;
    SDL_GetWindowSize(window_.get(), &s.w, &s.h);
    return s;
}

PixelSize GameWindow::pixelSize() const {
    PixelSize s;
    SDL_GetRendererOutputSize(renderer_.get(), &s.w, &s.h);
    return s;
}

bool GameWindow::fullScreen() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

void GameWindow::setFullScreen(bool on) { SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

}  // namespace hotel
