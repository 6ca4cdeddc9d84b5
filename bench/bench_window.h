// A window of the game for the window benchmarks: the renderer the game would pick here, the game's
// engine and pictures, set up as the game's own window sets itself up, on a real X11 display or offscreen.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/game_window.h"
#include "platform/render/renderer.h"

namespace hotel {
class WindowLoop;
}

namespace hotel::bench {

struct Window {
    std::unique_ptr<SdlVideo> video;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    std::string why;

    explicit Window(const char* scene, bool real = false);
    bool ok() const { return window != nullptr; }
};

// Until nothing more is drawn, or `quarters` quarter seconds (a place with a swinging lamp never rests).
void settle(WindowLoop& loop, int quarters = 40);

}  // namespace hotel::bench
