// `hotel play`: the game in a window, driven by the frame loop.
#pragma once

#include <iosfwd>
#include <string>

namespace hotel {

struct PlayOptions {
    std::string scene = "main";
    bool fullScreen = false;
};

int playInWindow(const PlayOptions& options, std::ostream& err);

}  // namespace hotel
