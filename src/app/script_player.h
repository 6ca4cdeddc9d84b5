// Plays a script frame by frame: `hotel run` one frame per step, the window as its game time reaches
// each frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/script.h"
#include "platform/core/math.h"

namespace hotel {

class Engine;

class ScriptPlayer {
public:
    explicit ScriptPlayer(const Script& script);  // the script must outlive the player

    bool ended() const { return step_ >= script_.steps.size(); }
    // Game seconds from the start of the script: when its next frame begins, when the next frame that
    // holds an event begins (the end when none is left), and when its last frame is over.
    double nextFrameAt() const;
    double nextEventAt() const;
    double endsAt() const;

    // Plays the next frame: pushes its event, if it has one, into the engine's input. Throws
    // ScriptError for a target that matches nothing when its line runs.
    void playFrame(Engine& engine);
    // Plays the frames that begin before `until` (seconds from the start), but at most one with an
    // event, so that each event has a step of its own.
    void playUntil(Engine& engine, double until);

private:
    const Step& current() const { return script_.steps[step_]; }
    void skipEmpty();
    void advance(long long frames);  // within the current step

    const Script& script_;
    std::size_t step_ = 0;
    long long inStep_ = 0;      // frames of the current step already played
    std::uint64_t frame_ = 0;   // frames played in all
    std::uint64_t total_ = 0;
    Vec2 from_{}, to_{};        // the current step's targets, found on its first frame
};

}  // namespace hotel
