#include "app/engine_setup.h"

#include <cstdlib>
#include <ostream>

#include "app/paths.h"
#include "platform/audio/audio_module.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"

namespace hotel {

std::unique_ptr<Engine> makeEngine(EngineKind kind, const SetupOptions& options) {
    // Headless runs need no speakers: OpenAL's null device keeps them quiet and the same everywhere,
    // unless the caller chose a driver.
    if (kind == EngineKind::Headless) setenv("ALSOFT_DRIVERS", "null", 0);
    EngineConfig config;
    config.contentDir = options.contentDir ? *options.contentDir : contentDir();
    config.generatedSounds = {generatedSoundsDir()};
    config.seed = options.seed;
    config.echoLog = options.echoLog;
    if (kind == EngineKind::Window) config.prefsFile = defaultPrefsFile();
    auto engine = std::make_unique<Engine>(std::move(config));
    AudioOptions audio;
    audio.announceDevice = kind == EngineKind::Window;
    engine->addModule(std::make_unique<AudioModule>(*engine, audio));
    engine->addModule(std::make_unique<PhysicsWorld>(*engine));
    return engine;
}

bool screenshotsSupported() { return false; }

bool writeScreenshot(Engine&, const std::filesystem::path&, std::ostream& err) {
    err << "hotel run: screenshots are not available in this build\n";
    return false;
}

}  // namespace hotel
