// Turns SDL window events into the engine's input: mouse and the first finger as pointer events in
// window pixels, Escape as the back key, the window's own keys (F11 full screen, F1 debug view), and
// what the window and the app are told about being seen (exposed, resized, hidden, minimised, background).
#pragma once

#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/core/input.h"

namespace hotel {

struct WindowInput {
    std::vector<InputEvent> events;
    bool quit = false;
    bool toggleFullScreen = false;
    bool toggleDebug = false;
    bool redraw = false;           // the window was exposed, resized or shown
    std::optional<bool> visible;   // the last change of whether anybody can see the game
};

class SdlInputTranslator {
public:
    // `windowSize` in SDL's window units and `pixels` the renderer's output, which differ on high-density
    // screens; pointer positions come out in output pixels.
    void translate(const SDL_Event& e, PixelSize windowSize, PixelSize pixels, WindowInput& out);

private:
    std::optional<SDL_FingerID> finger_;
};

}  // namespace hotel
