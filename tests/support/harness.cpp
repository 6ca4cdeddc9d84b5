/*
 * Runs a headless engine frame by frame and feeds it pointer events, so that tests can play a
 * scene as a user would. The constructor loads the scene at once and throws if that fails, so a
 * test body starts with a loaded scene. Input is queued first and takes effect in the frame
 * stepped after it. Taps go straight into the input queue, while drags are written as script text
 * and played by the script runner. The lookups and the log and sound lists read the engine's
 * present state and keep no copy.
 */
#include "support/harness.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include "app/script.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"

namespace hotel::test {

std::filesystem::path fixtureContent() { return std::filesystem::path(HOTEL_SOURCE_DIR) / "tests/fixtures/content"; }

// The setting is changed after the scene has loaded but before its first frame, then the loading
// card is waited out.
Harness hotelWithChildFixes(bool on) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", on ? "on" : "off");
    h.advance(kHotelLoading);
    return h;
}

// Packs the separate arguments into options and hands them to the other constructor, so the
// defaults are applied in one place.
Harness::Harness(const std::string& scene, std::optional<std::filesystem::path> content, std::uint64_t seed,
                 std::optional<std::filesystem::path> prefs)
    : Harness(scene, [&] {
          SetupOptions o;
          o.prefsFile = std::move(prefs);
          o.seed = seed;
          o.contentDir = content;
          return o;
      }()) {}

Harness::Harness(const std::string& scene, SetupOptions o) {
    o.echoLog = false;
    // The store links and padlocks go straight on with one tap, as the game's rules say, unless a test
    // asks for the grown-up gate.
    o.settings.try_emplace("grownUpGate", "false");
    // A test that names no seed gets a fixed one, so its random choices do not differ from run to
    // run.
    if (!o.seed) o.seed = 1;
    engine_ = makeEngine(EngineKind::Headless, o);
    auto errors = engine_->loadSceneNow(scene);
    // Reports each load error as its own failure before throwing, so the test output shows all of
    // them and not just the first.
    for (auto& e : errors) ADD_FAILURE() << e;
    if (!errors.empty()) throw std::runtime_error("scene '" + scene + "' did not load");
}

void Harness::frame() { engine_->step(kRunFrameTime); }

// Rounds up to whole frames: 1.1 s gives 66 and 0.01 s gives 1. The 1e-9 keeps a product that
// rounding pushed just above a whole number from costing an extra frame.
void Harness::advance(double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds * 60 - 1e-9));
    for (int i = 0; i < frames; ++i) frame();
}

// Scales each axis by the viewport's size over the reference size, then adds the viewport's
// corner, so points stay right when the picture does not fill the window.
Vec2 Harness::toScreen(Vec2 p) const {
    const Viewport& vp = engine_->viewport();
    return {vp.x + p.x * vp.w / kReferenceWidth, vp.y + p.y * vp.h / kReferenceHeight};
}

// Finds the point as the script runner does. The result is already in screen pixels and must not
// go through toScreen again.
Vec2 Harness::screenOf(const std::string& target) {
    Target t;
    t.kind = Target::Name;
    t.name = target;
    auto p = targetPoint(*engine_, t);
    if (!p) throw std::runtime_error("no active object matches '" + target + "'");
    return *p;
}

// The point is taken once, before the finger goes down, so the release comes at the same place
// even if the object moves in between. Down and up get a frame each.
void Harness::press(const std::string& target) {
    const Vec2 at = screenOf(target);
    engine_->input().push({InputKind::PointerDown, at});
    frame();
    engine_->input().push({InputKind::PointerUp, at});
    frame();
}

void Harness::tapAt(Vec2 p) {
    down(p);
    up(p);
}

// The quotes keep a name with spaces together as one target.
void Harness::drag(const std::string& from, const std::string& to, double seconds) {
    script("drag \"" + from + "\" -> \"" + to + "\" " + std::to_string(seconds));
}

void Harness::dragTo(const std::string& from, Vec2 to, double seconds) {
    script("drag \"" + from + "\" -> " + std::to_string(to.x) + " " + std::to_string(to.y) + " " +
           std::to_string(seconds));
}

void Harness::down(Vec2 p) {
    engine_->input().push({InputKind::PointerDown, toScreen(p)});
    frame();
}
void Harness::move(Vec2 p) {
    engine_->input().push({InputKind::PointerMove, toScreen(p)});
    frame();
}
void Harness::up(Vec2 p) {
    engine_->input().push({InputKind::PointerUp, toScreen(p)});
    frame();
}
// The event needs a position, so it takes the pointer's present one.
void Harness::back() {
    engine_->input().push({InputKind::Back, engine_->input().pointer()});
    frame();
}

void Harness::script(const std::string& text) { playScript(*engine_, parseScript(text, "test")); }

// A name that several objects share (a guest's figure "trumpet" and the shelf's trumpet, every place's
// "floor") names the one of them that is active in the tree; where that is not one, the test must say which
// it means by more of its path, or it would check something else than it says, and pass for it.
SceneObject& Harness::find(const std::string& path) {
    std::vector<SceneObject*> found;
    if (Scene* scene = engine_->scene()) scene->collect(path, found, false);
    // Objects kept outside the current scene are searched too, so a name shared between the two
    // counts as more than one match.
    engine_->kept().collect(path, found, false);
    if (found.empty()) throw std::runtime_error("no object matches '" + path + "'");
    // A single match is returned even when it is inactive; activity only decides between several.
    if (found.size() == 1) return *found.front();
    std::vector<SceneObject*> active;
    std::copy_if(found.begin(), found.end(), std::back_inserter(active), [](auto* o) { return o->activeInTree(); });
    if (active.size() == 1) return *active.front();
    std::string all;
    for (const SceneObject* o : found) all += "\n  " + o->path() + (o->activeInTree() ? "" : " (inactive)");
    throw std::runtime_error("'" + path + "' names " + std::to_string(found.size()) + " objects, " +
                             std::to_string(active.size()) + " of them active: give more of its path" + all);
}

SceneObject* Harness::tryFind(const std::string& path, bool activeOnly) { return engine_->findObject(path, activeOnly); }

std::vector<std::string> Harness::logTexts() const {
    std::vector<std::string> out;
    for (auto& l : engine_->log().lines()) out.push_back(l.text);
    return out;
}

// Sees only the lines the log still holds; an error that has dropped out of its ring is missed.
std::vector<std::string> Harness::errors() const {
    std::vector<std::string> out;
    for (auto& l : engine_->log().lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

std::vector<std::string> Harness::clips(double since) const {
    std::vector<std::string> out;
    // The default of -1 lies before the start of game time, so it lets everything through; a sound
    // exactly at `since` is included.
    for (auto& s : engine_->sounds())
        if (s.time >= since) out.push_back(s.clip);
    return out;
}

}  // namespace hotel::test

namespace hotel::test {

std::vector<std::string> Harness::effects(double since) const {
    std::vector<std::string> out;
    for (auto& s : engine_->sounds()) {
        // Tests the last path segment, so "SoundManager/Background" is left out while
        // "SoundManager", the effects source, stays.
        const bool music = s.source == "Background" || s.source.ends_with("/Background");
        if (s.time >= since && !music) out.push_back(s.clip);
    }
    return out;
}

}  // namespace hotel::test
