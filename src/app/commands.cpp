/*
 * Turns the words of the command line into option structs and hands them to the code that plays,
 * runs, soaks or validates. runCommand picks a handler by the first word and passes the whole list
 * on, so the handlers read their options from index 1. A handler stops at the first mistake with a
 * message on err and status 2; otherwise the status is that of the run it started.
 */
#include "app/commands.h"

#include <charconv>
#include <cstdint>
#include <ostream>

#include "app/headless_run.h"
#include "app/script.h"
#include "app/paths.h"
#include "app/soak.h"
#include "app/validate.h"
#include "app/window_play.h"

namespace hotel {

namespace {
constexpr const char* kUsage =
    "usage: hotel play [--scene NAME] [--input FILE] [--seconds S] [--fullscreen] [--first-frame] [--show-toasts]\n"
    "       hotel run --scene NAME [--input FILE] [--seconds S] [--dump-state OUT.json] [--screenshot OUT.png] [--seed N]\n"
    "                 [--show-toasts] [--consent-form]\n"
    "       hotel validate [DIR]\n"
    "       hotel soak [--events N] [--seed S] [--scene NAME] [--game-seconds S] [--quiet] [--every-place]\n";

// The whole text must be one number: "12s" fails because parsing stops before the s. The
// comparison with zero turns away negatives and also NaN, but "inf" passes, so callers need an
// upper bound of their own. `out` may already be overwritten when this returns false.
bool parseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

// Game seconds for --seconds: a number from 0 to a day.
bool parseSeconds(const char* command, const std::string& v, double& out, std::ostream& err) {
    if (!parseDouble(v, out)) {
        err << "hotel " << command << ": --seconds needs a number of seconds, got '" << v << "'\n";
        return false;
    }
    if (out > kMaxRunSeconds) {
        err << "hotel " << command << ": --seconds is at most 86400 (a day of game time), got '" << v << "'\n";
        return false;
    }
    return true;
}

int playCmd(const std::vector<std::string>& a, std::ostream& err) {
    PlayOptions p;
    for (std::size_t i = 1; i < a.size(); ++i) {
        const std::string& k = a[i];
        if (k == "--fullscreen") p.fullScreen = true;
        else if (k == "--first-frame") p.firstFrameOnly = true;
        else if (k == "--show-toasts") p.showToasts = true;
        else if (k == "--scene" || k == "--input" || k == "--seconds") {
            if (i + 1 >= a.size()) {
                err << "hotel play: " << k << " needs a value\n" << kUsage;
                return 2;
            }
            // Steps over the value, so the loop's own increment lands on the next option. The
            // value is taken as it stands: in "--scene --input" the scene is named "--input".
            const std::string& v = a[++i];
            if (k == "--scene") p.scene = v;
            else if (k == "--input") p.input = v;
            else if (double s = 0; parseSeconds("play", v, s, err)) p.seconds = s;
            else return 2;
        } else {
            err << "hotel play: unknown option '" << k << "'\n" << kUsage;
            return 2;
        }
    }
    return playInWindow(p, err);
}

int runCmd(const std::vector<std::string>& a, std::ostream& err) {
    RunOptions o;
    for (std::size_t i = 1; i < a.size(); ++i) {
        const std::string& k = a[i];
        if (k == "--show-toasts") {
            o.showToasts = true;
            continue;
        }
        if (k == "--consent-form") {
            o.consentForm = true;
            continue;
        }
        // The two flags without a value are dealt with above, so whatever gets here needs a word
        // after it. This comes before the name is checked, so an unknown option in last place gets
        // this message too.
        if (i + 1 >= a.size()) {
            err << "hotel run: " << k << " needs a value\n" << kUsage;
            return 2;
        }
        const std::string& v = a[++i];
        if (k == "--scene") o.scene = v;
        else if (k == "--input") o.input = v;
        else if (k == "--dump-state") o.dumpState = v;
        else if (k == "--screenshot") o.screenshot = v;
        else if (k == "--seconds") {
            if (!parseSeconds("run", v, o.seconds, err)) return 2;
        } else if (k == "--seed") {
            std::uint64_t seed = 0;
            // An unsigned parse accepts no minus sign and reports overflow, so "-1" is refused as
            // well as a number beyond 64 bits; the end check refuses "12x".
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc() || p != v.data() + v.size()) {
                err << "hotel run: --seed needs a whole number, got '" << v << "'\n";
                return 2;
            }
            o.seed = seed;
        } else {
            err << "hotel run: unknown option '" << k << "'\n" << kUsage;
            return 2;
        }
    }
    // Checked only after the loop, because the options may come in any order.
    if (o.scene.empty()) {
        err << "hotel run: --scene NAME is required\n" << kUsage;
        return 2;
    }
    return runHeadless(o, err);
}

// Like parseDouble, it needs the whole text to be the number; signs, blanks and overflow make it
// fail.
bool parseCount(const std::string& s, std::uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

int soakCmd(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    SoakOptions o;
    bool eventsGiven = false;
    for (std::size_t i = 1; i < a.size(); ++i) {
        const std::string& k = a[i];
        if (k == "--quiet") { o.quiet = true; continue; }
        if (k == "--every-place") { o.everyPlace = true; continue; }
        if (i + 1 >= a.size()) {
            err << "hotel soak: " << k << " needs a value\n" << kUsage;
            return 2;
        }
        const std::string& v = a[++i];
        if (k == "--scene") o.scene = v;
        else if (k == "--game-seconds") {
            double s = 0;
            if (!parseDouble(v, s) || !(s <= 86400)) {
                err << "hotel soak: --game-seconds needs a number of seconds up to a day, got '" << v << "'\n";
                return 2;
            }
            o.gameSeconds = s;
            // A time limit given alone lifts the event count out of the way. An explicit count
            // wins in either order: with "--events 50" first, eventsGiven keeps the 50; with it
            // last, the 50 overwrites the maximum set here.
            if (!eventsGiven) o.events = UINT64_MAX;
        } else if (k == "--events" || k == "--seed") {
            if (k == "--events") eventsGiven = true;
            // Both fields have the same type, so the conditional gives a reference to the chosen
            // one and parseCount writes straight into the options.
            if (!parseCount(v, k == "--events" ? o.events : o.seed)) {
                err << "hotel soak: " << k << " needs a whole number, got '" << v << "'\n";
                return 2;
            }
        } else {
            err << "hotel soak: unknown option '" << k << "'\n" << kUsage;
            return 2;
        }
    }
    return runSoak(o, out, err);
}

int validateCmd(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    // The list still holds the word "validate", so two entries mean one folder.
    if (a.size() > 2) {
        err << "hotel validate: one folder at most\n" << kUsage;
        return 2;
    }
    return validateContent(a.size() > 1 ? std::filesystem::path(a[1]) : contentDir(), out, err);
}
}  // namespace

// Expects the arguments without the program's name. An empty list gets the usage text alone; an
// unknown command is named first.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "run") return runCmd(args, err);
    if (args[0] == "soak") return soakCmd(args, out, err);
    if (args[0] == "validate") return validateCmd(args, out, err);
    if (args[0] == "play") return playCmd(args, err);
    err << "hotel: unknown command '" << args[0] << "'\n" << kUsage;
    return 2;
}

}  // namespace hotel
