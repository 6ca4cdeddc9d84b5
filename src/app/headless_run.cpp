#include "app/headless_run.h"

#include <cmath>
#include <ostream>

#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/scene_io/state_dump.h"
#include "platform/services/whole_file.h"

namespace hotel {

std::optional<Vec2> targetPoint(Engine& engine, const Target& target) {
    const Viewport& vp = engine.viewport();
    if (target.kind == Target::Point)
        return Vec2{vp.x + static_cast<float>(target.x) * vp.w / kReferenceWidth,
                    vp.y + static_cast<float>(target.y) * vp.h / kReferenceHeight};
    SceneObject* o = engine.findObject(target.name, true);
    if (!o) return std::nullopt;
    return objectPoint(engine, *o);
}

Vec2 objectPoint(Engine& engine, const SceneObject& object) {
    std::optional<Rect> bounds;
    for (auto& c : object.components())
        if (auto b = c->worldBounds()) bounds = bounds ? bounds->united(*b) : *b;
    const Vec2 world = bounds ? bounds->centre() : object.worldPosition();
    return engine.camera().worldToScreen(world, engine.viewport());
}

namespace {
Vec2 resolve(Engine& engine, const Script& script, const Step& step, const Target& t) {
    auto p = targetPoint(engine, t);
    if (!p) throw ScriptError(script.file, step.line, "no active object matches '" + t.name + "'");
    return *p;
}

void frameWith(Engine& engine, InputKind kind, Vec2 at) {
    engine.input().push({kind, at});
    engine.step(kRunFrameTime);
}
}  // namespace

void playScript(Engine& engine, const Script& script) {
    for (const Step& step : script.steps) {
        switch (step.kind) {
            case Step::Wait:
                for (int i = 0; i < step.frames(); ++i) engine.step(kRunFrameTime);
                break;
            case Step::Tap: {
                const Vec2 at = resolve(engine, script, step, step.from);
                frameWith(engine, InputKind::PointerDown, at);
                frameWith(engine, InputKind::PointerUp, at);
                break;
            }
            case Step::Drag: {
                const Vec2 from = resolve(engine, script, step, step.from);
                const Vec2 to = resolve(engine, script, step, step.to);
                frameWith(engine, InputKind::PointerDown, from);
                const int moves = std::max(1, step.frames());
                for (int i = 1; i <= moves; ++i)
                    frameWith(engine, InputKind::PointerMove, from + (to - from) * (static_cast<float>(i) / moves));
                frameWith(engine, InputKind::PointerUp, to);
                break;
            }
            case Step::Down: frameWith(engine, InputKind::PointerDown, resolve(engine, script, step, step.from)); break;
            case Step::Move: frameWith(engine, InputKind::PointerMove, resolve(engine, script, step, step.from)); break;
            case Step::Up: frameWith(engine, InputKind::PointerUp, resolve(engine, script, step, step.from)); break;
            case Step::KeyBack: frameWith(engine, InputKind::Back, engine.input().pointer()); break;
        }
    }
}

void runUntil(Engine& engine, double seconds) {
    while (engine.time() + 1e-9 < seconds) engine.step(kRunFrameTime);
}

int runHeadless(const RunOptions& options, std::ostream& err) {
    Script script;
    if (options.input) {
        try {
            script = loadScript(*options.input);
        } catch (const ScriptError& e) {
            err << e.what() << "\n";
            return 2;
        }
    }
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
    runUntil(*engine, options.seconds);
    if (options.screenshot && !writeScreenshot(*engine, *options.screenshot, err)) return 1;
    if (options.dumpState) {
        const auto text = stateDump(*engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (auto why = writeOutputFile(*options.dumpState, text); !why.empty()) {
            err << "hotel run: cannot write " << options.dumpState->string() << ": " << why << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace hotel
