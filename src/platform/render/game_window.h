// The game's desktop window: opens resizable at the largest 2:1 size that fits (1440 x 720 where it
// fits), with a vsynced renderer, and toggles full screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/letterbox.h"
#include "platform/render/sdl_handles.h"

namespace hotel {

// SDL's video subsystem for as long as it is held.
class SdlVideo {
public:
    SdlVideo() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~SdlVideo() {
        if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// Whether SDL's video driver shows windows to a player. SDL falls back to its offscreen or dummy driver
// when there is no display; that counts only when the player asked for it by SDL_VIDEODRIVER.
bool showsWindows(std::string_view driver, std::string_view requested);

class GameWindow {
public:
    // Null with a reason when there is no display or no renderer.
    static std::unique_ptr<GameWindow> open(const std::string& title, bool fullScreen, std::string& why);

    SDL_Window& window() { return *window_; }
    SDL_Renderer& renderer() { return *renderer_; }
    PixelSize windowSize() const;
    PixelSize pixelSize() const;
    bool fullScreen() const;
    void setFullScreen(bool on);
    void toggleFullScreen() { setFullScreen(!fullScreen()); }

    GameWindow(WindowPtr window, RendererPtr renderer) : window_(std::move(window)), renderer_(std::move(renderer)) {}

private:
    WindowPtr window_;
    RendererPtr renderer_;
};

}  // namespace hotel
