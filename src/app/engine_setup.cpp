/*
 * Assembles an engine for a window or a headless run, and offers the debug outlines and
 * screenshots that go with it. makeEngine fills the configuration before the engine exists, then
 * applies settings, then adds modules, some of them in an order that matters. Both kinds share
 * physics, animation, particles and the ad network; they differ in sound device, preferences file,
 * app services and consent.
 */
#include "app/engine_setup.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "app/paths.h"
#include "platform/ads/consent_desktop.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/ads/toast_bridge.h"
#include "platform/ads/toast_display.h"
#include "platform/animation/animation_module.h"
#include "platform/audio/audio_module.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/engine_config.h"
#include "platform/particles/particle_module.h"
#include "platform/physics/physics_world.h"
#include "platform/render/debug_view.h"
#include "platform/render/offscreen.h"
#include "platform/scene_io/picture_file.h"
#include "platform/services/build_target.h"
#include "platform/services/app_services.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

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
    config.prefsFile = options.prefsFile;
    if (kind == EngineKind::Window) {
        // In a window this replaces whatever options.prefsFile put there a few lines above.
        config.prefsFile = defaultPrefsFile();
        config.makeApp = [](Log& log) { return std::make_unique<DesktopAppServices>(log); };
        // Nobody reads it in the window; the page's state dump does, and keeps the last thousand.
        config.soundRecordLimit = kInBrowser ? 1000 : 0;
    }
    // The configuration is moved into the engine, so any further change to it must come before
    // this line.
    auto engine = std::make_unique<Engine>(std::move(config));
    // Applied before the modules are built, so settings read during the rest of the setup already
    // have the replaced values.
    for (const auto& [key, value] : options.settings) engine->setSetting(key, value);
    AudioOptions audio;
    audio.announceDevice = kind == EngineKind::Window;
    // The window loop opens it once the first frame is shown.
    audio.openLater = kind == EngineKind::Window;
    engine->addModule(std::make_unique<AudioModule>(*engine, audio));
    engine->addModule(std::make_unique<PhysicsWorld>(*engine));
    // Headless runs hit-test pictures at their real size too, so the hook does not wait for a window.
    engine->setSpriteSizes(makeOwned<NativeSizes>(nativeSizeLookup(engine->assets())));
    // Animation first: particles start where the animated object is this frame.
    engine->addModule(std::make_unique<AnimationModule>(*engine));
    engine->addModule(std::make_unique<ParticleModule>(*engine));
    DesktopAdNetwork::addTo(*engine);

    DesktopConsentConfig consent;
    // A configuration from the caller is used whole, with no change for the kind of run. That is
    // how runHeadless gets a consent form: it passes a default configuration and so avoids the
    // NotRequired status below.
    if (options.consent) {
        consent = *options.consent;
    } else {
        consent = DesktopConsentConfig::fromSettings(*engine);
        if (kind == EngineKind::Window) {
            consent.answerFile = defaultConsentFile();
            consent.keepAnswer = true;
        }
        else consent.status = ConsentStatus::NotRequired;
    }
    engine->addModule(std::make_unique<DesktopConsentModule>(*engine, std::move(consent)));
    // ToastMessage looks this module up by type, so leaving it out is what keeps toasts silent on
    // the desktop.
    if (options.showToasts) engine->addModule(std::make_unique<ToastDisplay>(*engine));
#ifdef __ANDROID__
    engine->addModule(std::make_unique<JavaToastBridge>(*engine, JavaToastBridge::android()));
#endif
    return engine;
}

// The build's folder comes first, the user's second; the second path is empty when no cache folder
// is known.
PictureSources gamePictureSources() { return {generatedArtDir(), userArtCacheDir()}; }

// The callback keeps a plain pointer to a module the engine owns, so the view must not ask for
// outlines once the engine is gone. It gathers them anew at each call, which lets them follow
// moving bodies. Without physics nothing is registered.
void addDebugOutlines(Engine& engine, DebugView& view) {
    auto* physics = engine.module<PhysicsWorld>();
    if (!physics) return;
    view.addOutlines([physics] {
        std::vector<DebugOutline> out;
        for (const ColliderOutline& c : physics->colliderOutlines()) {
            // The colour tests further down run in order: a trigger out of the simulation is grey,
            // not lavender, and a dynamic body that is a trigger is lavender, not mint.
            DebugOutline d;
            if (c.shape == ColliderOutline::Shape::Circle) {
                // A circle becomes 24 corners 15 degrees apart: i = 6 gives a quarter turn, and
                // the last, i = 23, stands at 345 degrees. The first corner is not repeated at the
                // end.
                constexpr int kSides = 24;
                for (int i = 0; i < kSides; ++i) {
                    const float a = 2 * kPi * static_cast<float>(i) / kSides;
                    d.points.push_back(c.centre + Vec2{std::cos(a), std::sin(a)} * c.radius);
                }
            } else {
                d.points = c.points;
            }
            // Triggers lavender, moving bodies mint, still ones sea; grey while out of the simulation.
            if (!c.simulated) d.color = {0.6f, 0.6f, 0.6f, 1};
            else if (c.trigger) d.color = {0.71f, 0.61f, 0.94f, 1};
            else if (c.body == BodyType::Dynamic) d.color = {0.49f, 0.84f, 0.69f, 1};
            else d.color = {0.25f, 0.72f, 0.88f, 1};
            out.push_back(std::move(d));
        }
        return out;
    });
}

bool screenshotsSupported() { return true; }

bool writeScreenshot(Engine& engine, const std::filesystem::path& file, std::ostream& err) {
    // The canvas has the reference size whatever the engine's viewport is, so pictures from
    // different runs can be compared.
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
