// The pile-up: the hotel with 100 items and every character falling over the reception desk, all awake.
// The native benchmark compares its frames with raw Box2D; the browser build times the same frames.
#pragma once

#include <memory>

namespace hotel {
class Engine;
}

namespace hotel::bench {

// Long enough for the pile to form and short enough that no part of it has gone to sleep yet.
inline constexpr int kPileupFrames = 120;

// The hotel with its items copied up to 100 and its characters, stacked in a column of rows over the
// reception and let go together; null when the scene does not load.
std::unique_ptr<Engine> pileUp();
// Wall seconds of kPileupFrames frames of it, one physics step a frame.
double runPileup(Engine& engine);

}  // namespace hotel::bench
