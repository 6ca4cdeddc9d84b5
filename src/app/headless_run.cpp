/*
 * Runs the game without a window in fixed steps of game time, and turns script targets into screen
 * points. runHeadless reads the script before it builds an engine, loads the scene, plays the
 * script, steps on to the asked time and only then writes its outputs.
 */
#include "app/headless_run.h"

#include <cmath>
#include <ostream>

#include "app/engine_setup.h"
#include "app/script_player.h"
#include "platform/core/engine.h"
#include "platform/scene_io/state_dump.h"
#include "platform/services/whole_file.h"

namespace hotel {

// Reference pixels are scaled into the viewport: with a 1440-wide reference and a viewport 720
// wide starting at x = 100, target x 360 lands at 100 + 360 * 720 / 1440 = 280.
std::optional<Vec2> targetPoint(Engine& engine, const Target& target) {
    const Viewport& vp = engine.viewport();
    if (target.kind == Target::Point)
        return Vec2{vp.x + static_cast<float>(target.x) * vp.w / kReferenceWidth,
                    vp.y + static_cast<float>(target.y) * vp.h / kReferenceHeight};
    SceneObject* o = engine.findObject(target.name, true);
    if (!o) return std::nullopt;
    return objectPoint(engine, *o);
}

// Components without bounds are skipped. Boxes spanning x 0 to 10 and 30 to 40 unite to 0 to 40,
// so the point is at 20, between them.
Vec2 objectPoint(Engine& engine, const SceneObject& object) {
    std::optional<Rect> bounds;
    for (auto& c : object.components())
        if (auto b = c->worldBounds()) bounds = bounds ? bounds->united(*b) : *b;
    const Vec2 world = bounds ? bounds->centre() : object.worldPosition();
    return engine.camera().worldToScreen(world, engine.viewport());
}

void playScript(Engine& engine, const Script& script) {
    ScriptPlayer player(script);
    while (!player.ended()) {
        player.playFrame(engine);
        engine.step(kRunFrameTime);
    }
}

// The small margin absorbs rounding in the engine's time: 0.9999999999 counts as 1, where a bare
// comparison would step once more.
void runUntil(Engine& engine, double seconds) {
    while (engine.time() + 1e-9 < seconds) engine.step(kRunFrameTime);
}

int runHeadless(const RunOptions& options, std::ostream& err) {
    std::optional<Script> read = loadInputScript(options.input, err);
    if (!read) return 2;
    Script script = std::move(*read);
    SetupOptions setup;
    setup.seed = options.seed;
    setup.showToasts = options.showToasts;
    if (options.consentForm) setup.consent = DesktopConsentConfig{};
    auto engine = makeEngine(EngineKind::Headless, setup);
    if (options.screenshot && !screenshotsSupported()) {
        err << "hotel run: --screenshot needs the drawing back end, which this build does not have yet\n";
        return 2;
    }
    auto errors = engine->loadSceneNow(options.scene);
    if (!errors.empty()) {
        err << "hotel run: scene '" << options.scene << "' could not be loaded:\n";
        for (auto& e : errors) err << "  " << e << "\n";
        return 1;
    }
    try {
        playScript(*engine, script);
    } catch (const ScriptError& e) {
        err << e.what() << "\n";
        return 2;
    }
    // The time is a total, not an extra: if the script ended at 5 s, asking for 8 adds 3 s, and
    // asking for 4 adds nothing.
    runUntil(*engine, options.seconds);
    if (options.screenshot && !writeScreenshot(*engine, *options.screenshot, err)) return 1;
    if (options.dumpState) {
        // Invalid UTF-8 in the texts is replaced; the default handler would throw.
        const auto text = stateDump(*engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (auto why = writeOutputFile(*options.dumpState, text); !why.empty()) {
            err << "hotel run: cannot write " << options.dumpState->string() << ": " << why << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace hotel
