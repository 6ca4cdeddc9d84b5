#include "bench_window.h"

#include <cstdlib>

#include "app/engine_setup.h"
#include "app/window_loop.h"
#include "app/window_play.h"
#include "platform/core/assets.h"
#include "platform/services/log.h"
#include "x_display.h"

namespace hotel::bench {

Window::Window(const char* scene, bool real) {
    if (!real) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    else if (!useXDisplay(why)) return;
    // A sound device whatever ran before (a headless engine sets this one for the whole process): the
    // music then plays and streams as on a child's machine, which has one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    video = std::make_unique<SdlVideo>();
    if (!video->ok() || !(window = GameWindow::open("bench", false, why))) {
        why += SDL_GetError();
        return;
    }
    SetupOptions o;
    o.echoLog = false;
    o.seed = 1;
    engine = makeEngine(EngineKind::Window, o);
    renderer = std::make_unique<Renderer>(window->renderer(), engine->assets(), engine->log(), gamePictureSources());
    setUpWindowRenderer(*renderer, *window, *engine);
    if (!engine->loadSceneNow(scene).empty()) {
        why = std::string("scene ") + scene + " could not be loaded";
        window.reset();
    }
}

void settle(WindowLoop& loop, int quarters) {
    for (int i = 0; i < quarters; ++i) {
        const std::uint64_t drawn = loop.counts().drawn;
        loop.run(0.25);
        if (i > 0 && loop.counts().drawn == drawn) break;
    }
}

}  // namespace hotel::bench
