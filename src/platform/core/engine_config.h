// How an engine is made: its content, its services and what it keeps for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/app_services.h"

namespace hotel {

struct EngineConfig {
    std::filesystem::path contentDir;                   // holds scenes/, art/, sounds/
    std::vector<std::filesystem::path> generatedSounds;  // folders of clips rendered at build time
    std::optional<std::uint64_t> seed;                  // random seed; none: seeded from the system
    std::unique_ptr<AppServices> app;                   // none: a recording one (headless)
    // Made with the engine's own log, for services that write to it (the desktop ones); wins over `app`.
    std::function<std::unique_ptr<AppServices>(Log&)> makeApp;
    std::optional<std::filesystem::path> prefsFile;     // none: a file in a fresh temporary folder
    bool echoLog = true;
    // Played sounds kept for tests and the state dump, the latest this many; 0: none (the window build).
    std::size_t soundRecordLimit = 100000;
};

}  // namespace hotel
