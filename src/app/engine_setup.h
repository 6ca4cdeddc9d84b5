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

std::unique_ptr<Engine> makeEngine(EngineKind kind, std::optional<std::uint64_t> seed = std::nullopt,
                                   bool echoLog = true);

bool screenshotsSupported();
bool writeScreenshot(Engine& engine, const std::filesystem::path& file, std::ostream& err);

}  // namespace hotel
