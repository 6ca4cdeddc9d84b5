// The headless harness: loads a real scene (or a fixture) and drives it like a finger would.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "app/headless_run.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace hotel::test {

// The menu's controls show once its loading bar is full, about a second after the start.
constexpr double kMenuLoading = 1.1;
// The hotel's loading card takes every touch for its 2.5 s: whatever presses things in the hotel waits it out.
constexpr double kHotelLoading = 2.5;

// Where a finger touches a point of the world: reference pixels, y down, from the world's units, y up.
inline Vec2 toReference(Vec2 world) { return {(world.x + 10) * kPixelsPerUnit, (5 - world.y) * kPixelsPerUnit}; }

// tests/fixtures/content: small scenes made to show one engine rule each.
std::filesystem::path fixtureContent();

class Harness {
public:
    // Loads `scene` from the game's content, or from `content` when given; fails the test on load errors.
    // `prefs`: the stored-preferences file (runs that share one remember across runs); none: a fresh one.
    explicit Harness(const std::string& scene, std::optional<std::filesystem::path> content = std::nullopt,
                     std::uint64_t seed = 1, std::optional<std::filesystem::path> prefs = std::nullopt);
    // The same with the setup given (consent module answers, toasts shown); its log is kept quiet.
    // Unless `options.settings` says otherwise, `grownUpGate` is "false": one tap on a store link or a
    // padlock goes straight on.
    Harness(const std::string& scene, SetupOptions options);

    Engine& engine() { return *engine_; }
    Engine* operator->() { return engine_.get(); }

    // One frame of 1/60 s, or whole frames covering `seconds` (rounded up).
    void frame();
    void advance(double seconds);
    // A tap through hit testing on the named object (path or last path segments): down, then up.
    void press(const std::string& target);
    void tapAt(Vec2 referencePixels);
    // Pointer down on `from`, one move per frame for `seconds`, up on the frame after arriving.
    void drag(const std::string& from, const std::string& to, double seconds = 0.25);
    void dragTo(const std::string& from, Vec2 toReferencePixels, double seconds = 0.25);
    void down(Vec2 referencePixels);
    void move(Vec2 referencePixels);
    void up(Vec2 referencePixels);
    void back();
    // Runs a script written in the scripted-input language.
    void script(const std::string& text);

    // The object the path (or its last segments) names, the active one where several share it; fails the
    // test when none matches, or when it is not one.
    SceneObject& find(const std::string& path);
    SceneObject* tryFind(const std::string& path, bool activeOnly = false);
    template <class T>
    T& behaviour(const std::string& path) {
        auto* b = find(path).get<T>();
        if (!b) throw std::runtime_error("no such behaviour on " + path);
        return *b;
    }
    std::vector<std::string> logTexts() const;
    std::vector<std::string> errors() const;
    // Clip ids played since the start (or since `since` seconds of game time).
    std::vector<std::string> clips(double since = -1) const;
    // The same without the looping background music (sources named "Background").
    std::vector<std::string> effects(double since = -1) const;
    Vec2 screenOf(const std::string& target);

private:
    Vec2 toScreen(Vec2 referencePixels) const;
    std::unique_ptr<Engine> engine_;
};

// The hotel past its loading card, with childFixes on or off: for tests that check a mend both ways.
Harness hotelWithChildFixes(bool on);

}  // namespace hotel::test
