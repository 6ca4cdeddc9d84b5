#include "app/engine_setup.h"

#include <cstdlib>
#include <ostream>

#include "app/paths.h"
#include "platform/animation/animation_module.h"
#include "platform/audio/audio_module.h"
#include "platform/engine.h"
#include "platform/particles/particle_module.h"
#include "platform/physics/physics_world.h"
#include "platform/render/offscreen.h"
#include "platform/render/picture_file.h"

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
    if (kind == EngineKind::Window) {
        config.prefsFile = defaultPrefsFile();
        config.makeApp = [](Log& log) { return std::make_unique<DesktopAppServices>(log); };
    }
    auto engine = std::make_unique<Engine>(std::move(config));
    AudioOptions audio;
    audio.announceDevice = kind == EngineKind::Window;
    engine->addModule(std::make_unique<AudioModule>(*engine, audio));
    engine->addModule(std::make_unique<PhysicsWorld>(*engine));
    // Headless runs hit-test pictures at their real size too, so the hook does not wait for a window.
    engine->spriteSize = nativeSizeLookup(engine->assets());
    // Animation first: particles start where the animated object is this frame.
    engine->addModule(std::make_unique<AnimationModule>(*engine));
    engine->addModule(std::make_unique<ParticleModule>(*engine));
    return engine;
}

PictureSources gamePictureSources() { return {generatedArtDir(), userArtCacheDir()}; }

void addDebugOutlines(Engine&, DebugView&) {
    // The physics module's collider outlines join the debug view here once it exists:
    // view.addOutlines([&physics] { return physics.colliderOutlines(); });
}

bool screenshotsSupported() { return true; }

bool writeScreenshot(Engine& engine, const std::filesystem::path& file, std::ostream& err) {
    OffscreenCanvas canvas({static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight)}, engine.assets(),
                           engine.log(), gamePictureSources());
    if (!canvas.ok()) {
        err << "hotel run: no software renderer for the screenshot: " << canvas.error() << "\n";
        return false;
    }
    canvas.draw(engine);
    std::string why;
    if (!canvas.savePng(file, why)) {
        err << "hotel run: cannot write " << file.string() << ": " << why << "\n";
        return false;
    }
    return true;
}

}  // namespace hotel
