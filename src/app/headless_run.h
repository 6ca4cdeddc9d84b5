// `hotel run`: a headless run in game time, fed by scripted input, ending in a state dump.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/script.h"
#include "platform/core/math.h"

namespace hotel {

class Engine;
class SceneObject;

struct RunOptions {
    std::string scene;
    std::optional<std::filesystem::path> input;
    double seconds = 0;
    std::optional<std::filesystem::path> dumpState;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::uint64_t> seed;
    bool showToasts = false;
    // Ask the consent form as on a first run in the window (the answer is kept for this run only); without
    // it a headless run reports consent as not required.
    bool consentForm = false;
};

constexpr double kRunFrameTime = 1.0 / 60.0;

// Exit codes: 0 done, 1 the scene or an output could not be written, 2 bad script or target.
int runHeadless(const RunOptions& options, std::ostream& err);

// Plays a script on a running engine, frame by frame. Throws ScriptError for a target that matches
// nothing when its line runs.
void playScript(Engine& engine, const Script& script);
// Steps whole frames until the engine's time has reached `seconds`.
void runUntil(Engine& engine, double seconds);

// The screen point of a script target: a point in reference pixels, or the centre of the on-screen
// bounds of the first active object whose path ends with the given name or path.
std::optional<Vec2> targetPoint(Engine& engine, const Target& target);
// The screen point at the centre of an object's on-screen bounds (its position when it has none).
Vec2 objectPoint(Engine& engine, const SceneObject& object);

}  // namespace hotel
