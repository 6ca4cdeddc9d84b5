/*
 * Plays the game with random gestures. play picks one by weight, aims it at a shown control, a
 * shown body or any point, and feeds it in as input events, one per engine step. Steps go through
 * frame, so afterFrame_ runs after each of them. Gestures are noted in recent_ before they run, so
 * the notes already include the one in progress if a step goes wrong.
 */
#include "app/restless_child.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/headless_run.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/physics/body.h"
#include "platform/ui/button.h"

namespace hotel {

namespace {
bool onScreen(const Viewport& vp, Vec2 p) {
    return p.x >= vp.x && p.y >= vp.y && p.x <= vp.x + vp.w && p.y <= vp.y + vp.h;
}

// Shown objects that hold a component of kind T (enabled), at their on-screen centres.
template <class T>
std::vector<Vec2> shown(Engine& engine) {
    std::vector<const SceneObject*> found;
    for (SceneObject* root : engine.roots())
        forEachActiveInTree(*root, [&](SceneObject& o) {
            if (const T* c = o.get<T>(); c && c->enabled()) found.push_back(&o);
        });
    // The centre decides: an object partly in view whose centre lies outside the viewport is left
    // out.
    std::vector<Vec2> points;
    for (const SceneObject* o : found)
        if (Vec2 p = objectPoint(engine, *o); onScreen(engine.viewport(), p)) points.push_back(p);
    return points;
}
}  // namespace

void RestlessChild::frame(Engine& engine) {
    engine.step(kRunFrameTime);
    afterFrame_();
}

// The event is queued before the step so that this very step can handle it. One event per frame
// also keeps a press and its release in separate frames.
void RestlessChild::frameWith(Engine& engine, InputKind kind, Vec2 at) {
    engine.input().push({kind, at});
    frame(engine);
}

void RestlessChild::remember(std::string line) {
    constexpr std::size_t kKept = 12;
    recent_.push_back(std::move(line));
    // Only the latest twelve lines stay; the thirteenth pushes out the oldest.
    if (recent_.size() > kKept) recent_.pop_front();
}

// The reverse of targetPoint's scaling, so a noted place does not depend on the window's size: in
// a viewport 720 wide starting at x = 100, screen x 280 becomes 180 * 1440 / 720 = 360.0. The
// viewport must not have a zero side.
std::string RestlessChild::point(Engine& engine, Vec2 screen) const {
    const Viewport& vp = engine.viewport();
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %.1f", (screen.x - vp.x) * kReferenceWidth / vp.w,
                  (screen.y - vp.y) * kReferenceHeight / vp.h);
    return text;
}

// Rounds up to whole frames: 0.03 s is 1.8 frames and becomes 2. The minimum of one means a drag
// has at least one move.
int RestlessChild::frames(double seconds) const {
    return std::max(1, static_cast<int>(std::ceil(seconds / kRunFrameTime)));
}

Vec2 RestlessChild::anywhere(Engine& engine) {
    const Viewport& vp = engine.viewport();
    return {vp.x + static_cast<float>(between(0, vp.w)), vp.y + static_cast<float>(between(0, vp.h))};
}

Vec2 RestlessChild::aControl(Engine& engine) {
    auto points = shown<Button>(engine);
    // Must come before the draw: with no points, size() - 1 would wrap round to a huge index.
    if (points.empty()) return anywhere(engine);
    return points[std::uniform_int_distribution<std::size_t>(0, points.size() - 1)(rng_)];
}

Vec2 RestlessChild::something(Engine& engine) {
    auto points = shown<Body>(engine);
    if (points.empty()) return anywhere(engine);
    return points[std::uniform_int_distribution<std::size_t>(0, points.size() - 1)(rng_)];
}

void RestlessChild::tap(Engine& engine, Vec2 at) {
    remember("tap " + point(engine, at));
    frameWith(engine, InputKind::PointerDown, at);
    frameWith(engine, InputKind::PointerUp, at);
}

void RestlessChild::drag(Engine& engine, Vec2 from, Vec2 to, double seconds) {
    remember("drag " + point(engine, from) + " -> " + point(engine, to) + " " + std::to_string(seconds));
    frameWith(engine, InputKind::PointerDown, from);
    // The moves divide the way evenly and end exactly on the target: four of them stand at 1/4,
    // 1/2, 3/4 and 1. The release then happens where the last move was, and the whole drag takes
    // two frames more than the moves.
    const int moves = frames(seconds);
    for (int i = 1; i <= moves; ++i)
        frameWith(engine, InputKind::PointerMove, from + (to - from) * (static_cast<float>(i) / moves));
    frameWith(engine, InputKind::PointerUp, to);
}

const char* RestlessChild::play(Engine& engine) {
    // Weights of the gestures: mostly what is shown, sometimes anything at all.
    static constexpr double kWeights[] = {30, 14, 5, 20, 7, 6, 3, 8};
    // The place in the table is the case number. The weights add up to 93, so tapping a control
    // comes up about 32 times in 100, and the last entry, number 7, falls to the default case. A
    // weight added without a case of its own would end there too.
    std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
    const char* kind = "";
    switch (pick(rng_)) {
        case 0:
            tap(engine, aControl(engine));
            kind = "tap control";
            break;
        case 1:
            tap(engine, anywhere(engine));
            kind = "tap";
            break;
        case 2: {
            // Chosen once for both taps, so the second hits the same spot even if the control has
            // moved meanwhile.
            const Vec2 at = between(0, 1) < 0.5 ? aControl(engine) : anywhere(engine);
            tap(engine, at);
            tap(engine, at);
            kind = "double tap";
            break;
        }
        case 3: {
            // Picking a thing up and flinging it, or carrying it slowly somewhere.
            const bool fast = between(0, 1) < 0.5;
            drag(engine, something(engine), anywhere(engine), fast ? between(0.03, 0.25) : between(0.5, 2.5));
            kind = fast ? "fling" : "carry";
            break;
        }
        case 4: {
            // A short drag of at most 60 screen units along each axis. The end is not clamped, so
            // a swipe from near an edge may leave the viewport.
            const Vec2 from = anywhere(engine);
            drag(engine, from, from + Vec2{static_cast<float>(between(-60, 60)), static_cast<float>(between(-60, 60))},
                 between(0.03, 0.4));
            kind = "swipe";
            break;
        }
        case 5: {
            const Vec2 at = between(0, 1) < 0.5 ? something(engine) : aControl(engine);
            const double held = between(0.3, 1.5);
            remember("down " + point(engine, at) + "  # held " + std::to_string(held) + " s");
            frameWith(engine, InputKind::PointerDown, at);
            for (int i = frames(held); i > 0; --i) frame(engine);
            frameWith(engine, InputKind::PointerUp, at);
            kind = "hold";
            break;
        }
        case 6:
            remember("key back");
            // The back key has no place of its own, so the event carries the pointer's present
            // position.
            frameWith(engine, InputKind::Back, engine.input().pointer());
            kind = "back";
            break;
        default: {
            const double look = between(0.1, 3.0);
            remember("wait " + std::to_string(look));
            for (int i = frames(look); i > 0; --i) frame(engine);
            kind = "look";
            break;
        }
    }
    // A breath between gestures, sometimes none.
    for (int i = std::uniform_int_distribution<int>(0, 3)(rng_); i > 0; --i) frame(engine);
    // The names are string literals, so the caller may keep the pointer.
    return kind;
}

}  // namespace hotel
