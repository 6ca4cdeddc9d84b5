// The game's desktop window: opens resizable at the largest 2:1 size that fits (1440 x 720 where it
// fits), with the renderer that is fast on this machine, and toggles full screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Whether a GL driver's renderer string names a rasteriser that runs on the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);
// True where no GPU device exists at all (a desktop without /dev/dri or an NVIDIA device).
bool noGpuDevice();

class GameWindow {
public:
    // Null with a reason when there is no display or no renderer. Where the GL driver rasterises on the
    // CPU, SDL's own software renderer draws the same frames for a fraction of the cost, so it is used
    // instead (unless SDL_RENDER_DRIVER asks for a renderer by name).
    static std::unique_ptr<GameWindow> open(const std::string& title, bool fullScreen, std::string& why);

    SDL_Window& window() { return *window_; }
    SDL_Renderer& renderer() { return *renderer_; }
    PixelSize windowSize() const;
    PixelSize pixelSize() const;
    bool fullScreen() const;
    void setFullScreen(bool on);
    void toggleFullScreen() { setFullScreen(!fullScreen()); }
    // SDL's software renderer draws into the window's own pixels, which keep what they show between
    // frames: a frame may then redraw and present only what changed.
    bool drawsInPlace() const;
    // Shows what was drawn: the rectangles given (drawsInPlace), else the whole frame.
    void present(const std::vector<SDL_Rect>& rects);
    // Why the renderer in use was chosen, for one log line; empty when there was no choice to make.
    const std::string& rendererNote() const { return rendererNote_; }

    GameWindow(WindowPtr window, RendererPtr renderer, std::string rendererNote = {})
        : window_(std::move(window)), renderer_(std::move(renderer)), rendererNote_(std::move(rendererNote)) {}

private:
    WindowPtr window_;
    RendererPtr renderer_;
    std::string rendererNote_;
};

}  // namespace hotel
