#include "app/soak.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>

#include "app/engine_setup.h"
#include "app/restless_child.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define HOTEL_SOAK_SANITIZED 1
#endif

namespace hotel {

namespace {

// What a dying process can still print: the seed and the event it was playing.
struct Last {
    std::uint64_t seed = 0;
    std::uint64_t event = 0;
};
Last last;  // read only from the death hook

void sayWhereItDied() {
    char line[128];
    const int n = std::snprintf(line, sizeof line, "soak: FAILED at event %" PRIu64 " (seed %" PRIu64 "): the process died\n",
                                last.event, last.seed);
    if (n > 0) [[maybe_unused]] auto w = ::write(STDERR_FILENO, line, static_cast<std::size_t>(n));
}

#ifndef HOTEL_SOAK_SANITIZED
extern "C" void onFatalSignal(int sig) {
    sayWhereItDied();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

void watchForDeath() {
#ifdef HOTEL_SOAK_SANITIZED
    // The sanitizers print their report, then call this before they end the process.
    __sanitizer_set_death_callback(sayWhereItDied);
#else
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onFatalSignal);
#endif
}

// Error lines the game writes on purpose, for conditions a child can bring about, as shell patterns.
// Anything else is a fault.
constexpr const char* kFixedErrorLines[] = {
    "Interstitial ad is not ready yet.",  // back in the pool before the next ad has loaded
};

bool isFixedErrorLine(const std::string& text) {
    for (const char* pattern : kFixedErrorLines)
        if (fnmatch(pattern, text.c_str(), 0) == 0) return true;
    return false;
}

std::size_t objectCount(const Engine& engine) {
    std::size_t n = 0;
    for (SceneObject* root : engine.roots()) forEachInTree(*root, [&](SceneObject&) { ++n; });
    return n;
}

struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The places of the hotel, as their panels.
constexpr const char* kPlaces[] = {"panel1", "panel2", "panel3", "panel4", "panel5", "panel6", "panel8"};

class Soak {
public:
    explicit Soak(Engine& engine) : engine_(engine), linesSeen_(engine.log().linesWritten()) {}

    // After every frame: a new error line must be one of the game's own, and a scene entered anew must
    // not hold more objects than on its first visits.
    void check() {
        if (engine_.log().linesWritten() != linesSeen_) readLog();
        if (engine_.scenesLoaded().size() != loadsSeen_) sceneEntered();
    }

    void notePlaces() {
        if (!engine_.scene() || engine_.scene()->name() != "RestaurantScene") return;
        for (const char* p : kPlaces)
            if (engine_.findObject(p, true)) places_.insert(p);
        // Notes come out under the cash machine's slot; a new one there is a pay-out.
        const SceneObject* slot = engine_.findObject("cashMachine/ParentObj", false);
        const std::size_t notes = slot ? slot->childCount() : 0;
        if (notes > notesAtSlot_) ++payOuts_;
        notesAtSlot_ = notes;
    }

    std::uint64_t fullScreenAdsClosed() const { return fullScreenAdsClosed_; }
    std::uint64_t payOuts() const { return payOuts_; }

    const std::map<std::string, std::vector<std::size_t>>& visits() const { return entries_; }
    const std::set<std::string>& places() const { return places_; }

private:
    void readLog() {
        const auto fresh = engine_.log().since(linesSeen_);
        linesSeen_ = engine_.log().linesWritten();
        for (const LogLine& line : fresh) {
            if (line.level == LogLevel::Error && !isFixedErrorLine(line.text))
                throw Fault("an error line that is not one of the game's: " + line.text);
            if (line.text == "Interstitial ad full screen content closed." ||
                line.text == "Rewarded ad full screen content closed.")
                ++fullScreenAdsClosed_;
        }
    }

    void sceneEntered() {
        loadsSeen_ = engine_.scenesLoaded().size();
        const std::string name = engine_.scene() ? engine_.scene()->name() : std::string("(none)");
        auto& counts = entries_[name];
        const std::size_t n = objectCount(engine_);
        counts.push_back(n);
        // The first visits settle what is kept across scenes. A leak shows as an entry count that keeps
        // setting new highs above that; one visit that holds a few more objects is not yet growth.
        constexpr std::size_t kSettling = 2, kHighs = 3;
        if (counts.size() <= kSettling) return;
        auto& [highest, highs] = growth_[name];
        if (highest == 0) highest = *std::max_element(counts.begin(), counts.begin() + kSettling);
        if (n <= highest) return;
        highest = n;
        if (++highs < kHighs) return;
        std::string history;
        for (std::size_t c : counts) history.append(" ").append(std::to_string(c));
        throw Fault("scene '" + name + "' keeps growing: objects at each entry:" + history);
    }

    Engine& engine_;
    std::uint64_t linesSeen_;
    std::uint64_t fullScreenAdsClosed_ = 0, payOuts_ = 0;
    std::size_t notesAtSlot_ = 0;
    std::size_t loadsSeen_ = 0;
    std::map<std::string, std::vector<std::size_t>> entries_;
    std::map<std::string, std::pair<std::size_t, std::size_t>> growth_;  // highest entry count, new highs
    std::set<std::string> places_;
};

}  // namespace

int runSoak(const SoakOptions& options, std::ostream& out, std::ostream& err) {
    last.seed = options.seed;
    watchForDeath();
    SetupOptions setup;
    setup.seed = options.seed;
    setup.echoLog = false;
    auto engine = makeEngine(EngineKind::Headless, setup);
    if (auto problems = engine->loadSceneNow(options.scene); !problems.empty()) {
        err << "hotel soak: scene '" << options.scene << "' could not be loaded:\n";
        for (auto& p : problems) err << "  " << p << "\n";
        return 2;
    }
    Soak soak(*engine);
    RestlessChild child(options.seed, [&] { soak.check(); });
    const auto started = std::chrono::steady_clock::now();
    // The pace of each stretch of events: a game that slows with play shows as a falling row.
    std::vector<double> stretchRates;
    auto stretchStarted = started;
    const std::uint64_t stretch = std::max<std::uint64_t>(options.rateEvery, 1);
    const char* kind = "start";
    std::uint64_t played = 0;
    try {
        soak.check();
        for (std::uint64_t i = 1; i <= options.events; ++i) {
            if (options.gameSeconds && engine->time() >= *options.gameSeconds) break;
            last.event = i;
            kind = child.play(*engine);
            soak.notePlaces();
            played = i;
            if (i % stretch == 0) {
                const auto now = std::chrono::steady_clock::now();
                const double took = std::chrono::duration<double>(now - stretchStarted).count();
                stretchRates.push_back(static_cast<double>(stretch) / std::max(took, 1e-9));
                stretchStarted = now;
                // The pace as it goes, so a long run cut short still tells it.
                if (!options.quiet)
                    out << "soak: " << i << " events, game time " << static_cast<std::uint64_t>(engine->time())
                        << " s, the last " << stretch << " at " << static_cast<std::uint64_t>(stretchRates.back())
                        << " events/s\n"
                        << std::flush;
            } else if (!options.quiet && options.events < stretch && i % (options.events / 10 + 1) == 0) {
                out << "soak: " << i << " events, game time " << static_cast<std::uint64_t>(engine->time()) << " s\n"
                    << std::flush;
            }
        }
    } catch (const std::exception& e) {
        err << "soak: FAILED at event " << last.event << " (seed " << options.seed << ", a " << kind
            << "): " << e.what() << "\n"
            << "soak: the gestures before it, as script lines (game time " << engine->time() << " s):\n";
        for (const std::string& line : child.recent()) err << "  " << line << "\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "soak: " << played << " events clean in " << seconds << " s ("
        << static_cast<std::uint64_t>(static_cast<double>(played) / std::max(seconds, 1e-9))
        << " events/s), " << static_cast<std::uint64_t>(engine->time()) << " s of game time, seed " << options.seed
        << "\n";
    if (!stretchRates.empty()) {
        out << "  events/s of each " << stretch << ":";
        for (double r : stretchRates) out << " " << static_cast<std::uint64_t>(r);
        out << "\n";
        if (stretchRates.size() >= 2) {
            const double change = stretchRates.back() / stretchRates.front() - 1;
            out << "  the last " << stretch << " ran " << static_cast<int>(std::lround(std::fabs(change) * 100)) << " % "
                << (change < 0 ? "slower" : "faster") << " than the first\n";
        }
    }
    if (options.everyPlace) {
        std::string missing;
        for (const char* scene : {"main", "outdoorScene", "RestaurantScene"})
            if (!soak.visits().count(scene)) missing += std::string(" ") + scene;
        for (const char* place : kPlaces)
            if (!soak.places().count(place)) missing += std::string(" ") + place;
        if (!missing.empty()) {
            err << "soak: FAILED (seed " << options.seed << "): never reached" << missing << "\n";
            return 1;
        }
    }
    for (const auto& [scene, counts] : soak.visits())
        out << "  " << scene << ": " << counts.size() << " visits, " << *std::min_element(counts.begin(), counts.end())
            << " to " << *std::max_element(counts.begin(), counts.end()) << " objects on entering\n";
    out << "  full-screen ads closed: " << soak.fullScreenAdsClosed() << ", cash machine pay-outs: " << soak.payOuts()
        << "\n";
    out << "  places of the hotel seen:";
    for (const auto& p : soak.places()) out << " " << p;
    out << "\n";
    return 0;
}

}  // namespace hotel
