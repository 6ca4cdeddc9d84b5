// Builds the engine with the back ends a kind of run needs (window, headless run, tests).
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

namespace hotel {

class Engine;

enum class EngineKind { Window, Headless };

struct SetupOptions {
    std::optional<std::uint64_t> seed;
    bool echoLog = true;
    std::optional<std::filesystem::path> contentDir;  // none: the game's own content
};

std::unique_ptr<Engine> makeEngine(EngineKind kind, const SetupOptions& options = {});

bool screenshotsSupported();
bool writeScreenshot(Engine& engine, const std::filesystem::path& file, std::ostream& err);

}  // namespace hotel
