// Builds the engine with the back ends a kind of run needs (window, headless run, tests).
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/consent_desktop.h"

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
    // The desktop consent module's answers. None: a window reads the game's settings and keeps the answer
    // in the user's data folder; a headless run reports consent as not required, so no form covers it.
    std::optional<DesktopConsentConfig> consent;
    // Toast texts drawn at the bottom of the game for two seconds (on the desktop a toast shows nothing).
    bool showToasts = false;
    // Text settings that replace content/settings.json's for this run (tests try both values of a switch).
    std::map<std::string, std::string> settings;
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
