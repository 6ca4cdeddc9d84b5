// The frame loop of the window: steps the engine when work is due, draws and presents only when what
// is drawn has changed, sleeps until the next input or due work, and at most 60 frames a second.
#pragma once

#include <cstdint>
#include <optional>

#include "app/script_player.h"
#include "platform/input/sdl_input.h"

namespace hotel {

class Engine;
class GameWindow;
class Renderer;
class DesktopAppServices;

struct LoopCounts {
    std::uint64_t steps = 0;   // engine frames run
    std::uint64_t drawn = 0;   // frames drawn and presented
    std::uint64_t sleeps = 0;  // waits for input or due work
};

class WindowLoop {
public:
    static constexpr double kMaxFrameTime = 0.1;  // a stall (window drag, debugger) is not a leap in game time
    static constexpr double kFramePeriod = 1.0 / 60;  // the fastest pace, where present waits for the display
    static constexpr std::uint32_t kLongestSleepMs = 1000;

    WindowLoop(GameWindow& window, Engine& engine, Renderer& renderer, DesktopAppServices* desktop = nullptr);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Runs until the player or the game quits, or for `seconds` of wall time (benchmarks).
    void run(std::optional<double> seconds = std::nullopt);
    // Says "first frame" on stdout once the first frame is shown, and ends the run (cold-start timing).
    void stopAfterFirstFrame() { firstFrameOnly_ = true; }
    const LoopCounts& counts() const { return counts_; }
    // Plays a script in game time from the first frame shown; the run then ends once the script has
    // ended and `seconds` of game time have passed since it began. A target that matches nothing throws
    // ScriptError out of run().
    void play(const Script& script, double seconds);
    // One turn of the loop for a host that calls it once a display frame and never lets it wait (the
    // browser): it steps and draws only when run() would, and a played script ends without ending the
    // loop. False when the player quit.
    bool frame();
    // Whether a script given to play() has not yet ended.
    bool playing() const { return script_.has_value(); }
    // Logs once how long after `since` (a performance-counter reading) the first frame was shown.
    void reportFirstFrame(std::uint64_t since) { firstFrameSince_ = since; }

private:
    void take(const SDL_Event& e, WindowInput& in);
    bool handle(const WindowInput& in);  // false: quit
    // How long to sleep, `slept` seconds into a rest: until the game's next work or a chore is due.
    std::uint32_t sleepMs(std::uint64_t now, std::uint64_t end, double slept) const;
    // Sleeps until input, the game's next work, a picture to take in or `end`, doing the chores that fall
    // due meanwhile; adds the seconds slept to `slept`.
    void rest(std::uint64_t end, double& slept, WindowInput& in);
    void draw();
    // The pace while something moves.
    double framePeriod() const;
    // Once the first frame is shown: what it did not wait for (the sound device) starts.
    void afterFirstFrame();
    double dueIn() const;  // game seconds until the engine or the script has work
    double scriptTime() const;
    bool scriptOver() const;

    GameWindow& window_;
    Engine& engine_;
    Renderer& renderer_;
    DesktopAppServices* desktop_;
    SdlInputTranslator translator_;
    std::uint32_t wakeEvent_ = 0;
    bool visible_ = true;
    bool firstFrameOnly_ = false;
    bool soundOpened_ = false;
    bool dirty_ = true;        // the window needs a frame whatever the engine says
    bool busy_ = true;         // the next frame has work at once
    double dueIn_ = 0;         // game seconds until the next work, when not busy
    std::uint64_t drawnAt_ = 0;
    std::uint64_t firstFrameSince_ = 0;
    LoopCounts counts_;
    std::optional<ScriptPlayer> script_;
    std::optional<double> scriptStart_;  // engine time of the first frame shown
    double scriptEnd_ = 0;               // game seconds from that start
    std::uint64_t lastStep_ = 0;         // frame(): when the engine last stepped, or stood still
    std::uint64_t lastCall_ = 0;         // frame(): when the host last called
};

}  // namespace hotel
