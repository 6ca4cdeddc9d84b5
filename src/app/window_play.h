// `hotel play`: the game in a window, driven by the frame loop.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace hotel {

class Engine;

// The most picture memory a window keeps (what is on screen always stays): the "textureMegabytes"
// setting, else 16 MB.
std::size_t textureBudget(Engine& engine);

struct PlayOptions {
    std::string scene = "main";
    bool fullScreen = false;
    bool firstFrameOnly = false;  // say "first frame" on stdout once it is shown, and end (cold-start timing)
    bool showToasts = false;  // toast texts drawn at the bottom for two seconds
    // A script played in game time; with it (or with `seconds`) the window closes once the script has
    // ended and `seconds` of game time have passed.
    std::optional<std::filesystem::path> input;
    std::optional<double> seconds;
};

// Exit codes: 0 done, 1 no window or the scene could not be loaded, 2 bad script or target.
int playInWindow(const PlayOptions& options, std::ostream& err);

}  // namespace hotel
