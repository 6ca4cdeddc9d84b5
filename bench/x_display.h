// A real X11 display for the window benchmarks: the one DISPLAY names, else an Xvfb of our own started on
// the first free display and stopped at exit. An offscreen window cannot wait for events or present
// rectangles, so it would measure neither idling nor drawing only what changed.
#pragma once

#include <string>

namespace hotel::bench {

// True when a display is there (SDL_VIDEODRIVER is then x11); `why` says what failed otherwise.
bool useXDisplay(std::string& why);

}  // namespace hotel::bench
