// Builds the engine with the back ends a kind of run needs (window, headless run, tests).
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

namespace hotel {

class Engine;
class DebugView;
struct PictureSources;

enum class EngineKind { Window, Headless };

struct SetupOptions {
    std::optional<std::uint64_t> seed;
    bool echoLog = true;
    std::optional<std::filesystem::path> contentDir;  // none: the game's own content
    std::optional<std::filesystem::path> prefsFile;   // headless: none is a fresh temporary file
};

std::unique_ptr<Engine> makeEngine(EngineKind kind, const SetupOptions& options = {});

// The build's pixel cache and the user's cache of scaled pictures, for the game's own art.
PictureSources gamePictureSources();

// Hands the back ends' outlines (collider shapes) to the F1 debug view.
void addDebugOutlines(Engine& engine, DebugView& view);

bool screenshotsSupported();
// Draws the current frame at 1440 x 720 with the software renderer and writes it as PNG.
bool writeScreenshot(Engine& engine, const std::filesystem::path& file, std::ostream& err);

}  // namespace hotel
