// `hotel play`: the game in a window, driven by the frame loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace hotel {

class Engine;
class GameWindow;
class Renderer;
class SdlVideo;
class WindowLoop;

// The most picture memory a window keeps (what is on screen always stays): the "textureMegabytes"
// setting, else 16 MB.
std::size_t textureBudget(Engine& engine);
// The renderer of a window set up as the game's own draws (budgets, kept turned and scaled pictures), for
// the game and for the benchmarks that measure it.
void setUpWindowRenderer(Renderer& renderer, const GameWindow& window, Engine& engine);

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

// The game in a window, made in the order its parts need each other (and ended in the reverse order).
struct WindowGame {
    std::unique_ptr<SdlVideo> video;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<WindowLoop> loop;
    WindowGame();
    WindowGame(WindowGame&&) noexcept;
    ~WindowGame();
};

// Opens the window, loads the scene and readies the loop, which reports its first frame against
// `started` (a performance-counter reading). Null, with the reason on `err` and `status` set to the exit
// code, when it cannot.
std::unique_ptr<WindowGame> openWindowGame(const PlayOptions& options, std::uint64_t started, std::ostream& err,
                                           int& status);

// Exit codes: 0 done, 1 no window or the scene could not be loaded, 2 bad script or target.
int playInWindow(const PlayOptions& options, std::ostream& err);

}  // namespace hotel
