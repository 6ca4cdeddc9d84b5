// The soak's input: a seeded stream of taps, drags, holds, double taps, idle moments and back keys, aimed
// at random points and, more often, at what is shown and can be pressed or picked up.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>

#include "platform/core/math.h"
#include "platform/core/input.h"

namespace hotel {

class Engine;

class RestlessChild {
public:
    // `afterFrame` runs after every frame the child's gestures take, so checks can name the frame's event.
    RestlessChild(std::uint64_t seed, std::function<void()> afterFrame)
        : rng_(seed), afterFrame_(std::move(afterFrame)) {}

    // Plays one gesture on the engine, a frame per input event. Returns its kind, for progress lines.
    const char* play(Engine& engine);
    // The latest gestures as lines of the scripted-input language, oldest first.
    const std::deque<std::string>& recent() const { return recent_; }

private:
    Vec2 anywhere(Engine& engine);
    Vec2 aControl(Engine& engine);    // the centre of a shown, enabled button; anywhere when none
    Vec2 something(Engine& engine);   // the centre of a shown thing with a body; anywhere when none
    double between(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int frames(double seconds) const;
    void tap(Engine& engine, Vec2 at);
    void drag(Engine& engine, Vec2 from, Vec2 to, double seconds);
    void frame(Engine& engine);
    void remember(std::string line);
    std::string point(Engine& engine, Vec2 screen) const;
    void frameWith(Engine& engine, InputKind kind, Vec2 at);

    std::mt19937_64 rng_;
    std::function<void()> afterFrame_;
    std::deque<std::string> recent_;
};

}  // namespace hotel
