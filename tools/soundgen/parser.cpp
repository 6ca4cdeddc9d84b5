// Reads the recipe language into a Recipe; every fault is reported with its line.
#include "soundgen/parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/services/guarded_read.h"
#include "soundgen/pitch.h"

namespace hotel::soundgen {
namespace {

// Loads a recipe's text and turns it into a Recipe, line by line. loadRecipe reads the file and
// hands its bytes to parseRecipe, which runs a Parser once. For each line, run strips the comment,
// splits the rest into tokens and lets statement pick the handler by the first word; handlers fill
// recipe_ or its last voice. Checks that need a whole voice wait for closeVoice, called at the
// next 'voice' line and at the end of the text. The first fault throws a RecipeError, so a partial
// Recipe is not returned.
std::string where(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}

}  // namespace

RecipeError::RecipeError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(where(file, line) + ": " + message), line_(line) {}

namespace {

using Tokens = std::vector<std::string_view>;

// Limits for pitches written in Hz; filter cutoffs share the upper one but start at 10 Hz. Note
// names are not checked against them.
constexpr double kMinHz = 1.0;
constexpr double kMaxHz = 20000.0;

// Serves both directions: waveStatement looks up the value by name, waveName the name by value. A
// new Wave needs an entry here and a larger array size.
constexpr std::array<std::pair<std::string_view, Wave>, 6> kWaves{{
    {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
    {"saw", Wave::Saw}, {"noise", Wave::Noise}, {"harmonics", Wave::Harmonics},
}};

std::string_view waveName(Wave wave) {
    for (const auto& [name, value] : kWaves)
        if (value == wave) return name;
    return "?";
}

// Stream formatting keeps limits short in messages: 20000 rather than the 20000.000000 of
// std::to_string.
std::string show(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A '#' starts a comment only at the start of a word, so that sharps like C#4 survive.
std::string_view stripComment(std::string_view line) {
    // The cast matters for bytes above 127, as in UTF-8 text: passing a negative char to isspace
    // is undefined behaviour.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

// Words split at white space; "->" is a word of its own even when written without spaces.
Tokens tokenize(std::string_view line) {
    // The tokens are views into the line, so they are valid only as long as the recipe text is.
    Tokens tokens;
    std::size_t begin = 0;
    // Ends the word that began at begin. An empty range adds nothing, so runs of spaces yield no
    // empty tokens: "C4->C5" and "C4 -> C5" both give three.
    auto flush = [&](std::size_t end) {
        if (end > begin) tokens.push_back(line.substr(begin, end - begin));
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            flush(i);
            begin = i + 1;
        } else if (line.substr(i, 2) == "->") {
            flush(i);
            tokens.push_back(line.substr(i, 2));
            begin = i + 2;
            ++i;
        }
    }
    flush(line.size());
    return tokens;
}

// Holds views of the text and a reference to the file name, so both must outlive it. The Recipe it
// builds owns its strings and does not depend on them.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    // Can be called only once per Parser, since the result is moved out of recipe_ at the end.
    Recipe run() {
        std::size_t pos = 0;
        while (pos < text_.size()) {
            std::size_t end = text_.find('\n', pos);
            // A last line without a newline still counts; pos then lands past the end and stops
            // the loop.
            if (end == std::string_view::npos) end = text_.size();
            std::string_view raw = text_.substr(pos, end - pos);
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            // Counted before blank lines are skipped, so reported numbers match the file.
            ++line_;
            const Tokens tokens = tokenize(stripComment(raw));
            if (!tokens.empty()) statement(tokens);
            pos = end + 1;
        }
        // No further 'voice' line follows the last voice, so its checks have to be run here.
        closeVoice();
        if (recipe_.voices.empty()) failAt(std::max(line_, 1), "the recipe has no voices");
        return std::move(recipe_);
    }

private:
    // [[noreturn]] lets a function such as pitch end in a fail call without a return value.
    [[noreturn]] void fail(const std::string& message) const { failAt(line_, message); }
    [[noreturn]] void failAt(int line, const std::string& message) const {
        throw RecipeError(file_, line, message);
    }

    double number(std::string_view token, std::string_view what, double lo, double hi) const {
        double value = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        // The whole token must be consumed, so "5x" fails. The isfinite test is needed because
        // from_chars accepts "nan", which would slip through both range comparisons.
        const bool ok = ec == std::errc{} && end == token.data() + token.size() && std::isfinite(value);
        if (!ok || value < lo || value > hi)
            fail(std::string(what) + " must be a number from " + show(lo) + " to " + show(hi) + ", got '" +
                 std::string(token) + "'");
        return value;
    }

    // Note names are tried first. Only a token starting with a digit or a dot is then read as Hz,
    // so "5x" gets the message about numbers and "H4" the one about note names.
    double pitch(std::string_view token) const {
        if (auto hz = noteFrequency(token)) return *hz;
        if (!token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '.'))
            return number(token, "a frequency in Hz", kMinHz, kMaxHz);
        fail("'" + std::string(token) + "' is neither a note name (like A4 or C#5) nor a frequency in Hz");
    }

    void expectCount(const Tokens& t, std::size_t count, std::string_view usage) const {
        if (t.size() != count) fail("usage: " + std::string(usage));
    }

    // The voice now being filled. The reference is good only until the next 'voice' line, because
    // adding to recipe_.voices may move its elements.
    Voice& voice() {
        if (!open_) fail("'" + std::string(statementName_) + "' belongs to a voice; start one with 'voice'");
        return recipe_.voices.back();
    }

    // Marks the caller's flag, which is why a const method can record the statement.
    void once(bool& seen, std::string_view what) const {
        if (seen) fail("'" + std::string(what) + "' is given twice");
        seen = true;
    }

    void statement(const Tokens& t) {
        statementName_ = t[0];
        const std::string_view s = t[0];
        // length, peak and fade do not ask for an open voice, so they may stand anywhere, even
        // between a voice's own statements.
        if (s == "length") {
            expectCount(t, 2, "length SECONDS");
            once(global_.length, s);
            recipe_.length = number(t[1], "the length", 0.001, kMaxSeconds);
        } else if (s == "peak") {
            expectCount(t, 2, "peak DBFS");
            once(global_.peak, s);
            recipe_.peakDb = number(t[1], "the peak", -40, 0);
        } else if (s == "fade") {
            expectCount(t, 2, "fade SECONDS");
            once(global_.fade, s);
            recipe_.fade = number(t[1], "the fade", 0, 1);
        } else if (s == "voice") {
            if (t.size() > 2) fail("usage: voice [NAME]");
            // The previous voice must be checked before the new one is pushed, as closeVoice looks
            // at the last element of recipe_.voices.
            closeVoice();
            Voice v;
            // Unnamed voices are numbered by position, counting named ones too: an unnamed voice
            // after two others becomes "voice 3".
            v.name = t.size() == 2 ? std::string(t[1]) : "voice " + std::to_string(recipe_.voices.size() + 1);
            v.line = line_;
            recipe_.voices.push_back(std::move(v));
            open_ = true;
            seen_ = {};
        } else if (s == "wave") {
            waveStatement(t);
        } else if (s == "envelope") {
            expectCount(t, 5, "envelope ATTACK DECAY SUSTAIN RELEASE");
            Voice& v = voice();
            once(seen_.envelope, s);
            // Braced initialisers are evaluated left to right, so with several bad values the
            // leftmost is reported.
            v.envelope = {number(t[1], "the attack", 0, kMaxSeconds), number(t[2], "the decay", 0, kMaxSeconds),
                          number(t[3], "the sustain level", 0, 1), number(t[4], "the release", 0, kMaxSeconds)};
        } else if (s == "lowpass" || s == "highpass") {
            // Filters have no once check: a voice may have several, kept in the order written.
            filterStatement(t, s == "lowpass" ? Filter::Kind::LowPass : Filter::Kind::HighPass);
        } else if (s == "vibrato") {
            expectCount(t, 3, "vibrato RATE_HZ DEPTH_SEMITONES");
            Voice& v = voice();
            once(seen_.vibrato, s);
            v.vibrato = {number(t[1], "the vibrato rate", 0, 100), number(t[2], "the vibrato depth", 0, 24)};
        } else if (s == "gain") {
            expectCount(t, 2, "gain FACTOR");
            Voice& v = voice();
            once(seen_.gain, s);
            v.gain = number(t[1], "the gain", 0, 100);
        } else if (s == "note") {
            noteStatement(t);
        } else if (s == "seq") {
            seqStatement(t);
        } else {
            fail("unknown statement '" + std::string(s) + "'");
        }
    }

    void waveStatement(const Tokens& t) {
        if (t.size() < 2) fail("usage: wave sine|square|triangle|saw|noise|harmonics A1 A2 ...");
        Voice& v = voice();
        once(seen_.wave, "wave");
        bool known = false;
        for (const auto& [name, value] : kWaves) {
            if (t[1] == name) {
                v.wave = value;
                known = true;
            }
        }
        if (!known) fail("unknown wave '" + std::string(t[1]) + "'");
        if (v.wave == Wave::Harmonics) {
            if (t.size() < 3) fail("usage: wave harmonics A1 A2 ... (the amplitude of each partial)");
            double sum = 0;
            for (std::size_t i = 2; i < t.size(); ++i) {
                v.harmonics.push_back(number(t[i], "a partial's amplitude", 0, 1));
                sum += v.harmonics.back();
            }
            // Amplitudes need not add up to 1, since Oscillator divides by their sum; that sum
            // must therefore be above zero.
            if (sum <= 0) fail("the partials are all silent");
        } else if (t.size() != 2) {
            fail("unexpected '" + std::string(t[2]) + "' after the wave");
        }
    }

    // lowpass HZ [-> HZ] [q Q]
    void filterStatement(const Tokens& t, Filter::Kind kind) {
        constexpr std::string_view usage = "lowpass|highpass HZ [-> HZ] [q Q]";
        Voice& v = voice();
        if (t.size() < 2) fail("usage: " + std::string(usage));
        Filter f;
        f.kind = kind;
        // Both ends start equal, which render takes as a fixed cutoff; only "->" makes them
        // differ.
        f.fromHz = f.toHz = number(t[1], "the cutoff", 10, kMaxHz);
        std::size_t i = 2;
        if (i < t.size() && t[i] == "->") {
            if (i + 1 >= t.size()) fail("usage: " + std::string(usage));
            f.toHz = number(t[i + 1], "the cutoff", 10, kMaxHz);
            i += 2;
        }
        if (i < t.size() && t[i] == "q") {
            if (i + 1 >= t.size()) fail("usage: " + std::string(usage));
            f.q = number(t[i + 1], "the filter's q", 0.1, 20);
            i += 2;
        }
        if (i != t.size()) fail("unexpected '" + std::string(t[i]) + "'; usage: " + std::string(usage));
        v.filters.push_back(f);
    }

    void addNote(Note note) {
        // Start and duration are limited separately, but 40 s plus 30 s passes both checks and is
        // caught here. Notes from 'note' and 'seq' both come this way.
        if (note.start + note.duration > kMaxSeconds)
            fail("the note ends after " + show(kMaxSeconds) + " s, the longest clip there may be");
        note.line = line_;
        voice().notes.push_back(note);
    }

    // note [PITCH [-> PITCH]] at START for DURATION [gain G]
    void noteStatement(const Tokens& t) {
        constexpr std::string_view usage = "note [PITCH [-> PITCH]] at SECONDS for SECONDS [gain G]";
        // Called only for its check, so a note outside a voice gets that message before any
        // complaint about its syntax.
        voice();
        Note n;
        std::size_t i = 1;
        // Must come before each read of t[i] and beyond, as Tokens does no bounds checking of its
        // own.
        auto need = [&](std::size_t count) {
            if (i + count > t.size()) fail("usage: " + std::string(usage));
        };
        need(1);
        // A note that goes straight to 'at' keeps fromHz empty, the mark of an unpitched note.
        // "note A4 -> A5 at 0.5 for 2" moves i from 1 to 2, 4 and 8.
        if (t[i] != "at") {
            n.fromHz = n.toHz = pitch(t[i++]);
            need(1);
            if (t[i] == "->") {
                need(2);
                n.toHz = pitch(t[i + 1]);
                i += 2;
            }
        }
        need(4);
        if (t[i] != "at" || t[i + 2] != "for") fail("usage: " + std::string(usage));
        n.start = number(t[i + 1], "the start", 0, kMaxSeconds);
        n.duration = number(t[i + 3], "the duration", 0.001, kMaxSeconds);
        i += 4;
        if (i < t.size()) {
            if (t[i] != "gain") fail("unexpected '" + std::string(t[i]) + "'; usage: " + std::string(usage));
            need(2);
            n.gain = number(t[i + 1], "the note's gain", 0, 100);
            i += 2;
        }
        if (i != t.size()) fail("unexpected '" + std::string(t[i]) + "'; usage: " + std::string(usage));
        addNote(n);
    }

    // seq at START beat SECONDS STEP... where a step is PITCH[:BEATS], -[:BEATS] (rest) or x[:BEATS] (hit)
    void seqStatement(const Tokens& t) {
        constexpr std::string_view usage = "seq at SECONDS beat SECONDS STEP... (STEP: C5:2, -:1 rest, x:1 hit)";
        voice();
        if (t.size() < 6 || t[1] != "at" || t[3] != "beat") fail("usage: " + std::string(usage));
        // Time at which the next step starts. "seq at 1 beat 0.5 C5:2 - E5" puts C5 at 1 s for 1
        // s, rests from 2 s, and starts E5 at 2.5 s.
        double cursor = number(t[2], "the start", 0, kMaxSeconds);
        const double beat = number(t[4], "the beat", 0.001, kMaxSeconds);
        for (std::size_t i = 5; i < t.size(); ++i) {
            std::string_view step = t[i];
            double beats = 1;
            if (auto colon = step.find(':'); colon != std::string_view::npos) {
                beats = number(step.substr(colon + 1), "a step's beats", 0.001, 1000);
                step = step.substr(0, colon);
            }
            const double seconds = beats * beat;
            // A rest adds no note and only moves the cursor, so the clip limit is not applied to
            // it.
            if (step != "-") {
                Note n;
                if (step != "x") n.fromHz = n.toHz = pitch(step);
                n.start = cursor;
                n.duration = seconds;
                addNote(n);
            }
            cursor += seconds;
        }
    }

    // Pitches are checked against the wave only here because 'wave' may follow the notes. Faults
    // carry the line of the voice or note, not the line reached by then. Without an open voice it
    // does nothing.
    void closeVoice() {
        if (!open_) return;
        open_ = false;
        const Voice& v = recipe_.voices.back();
        if (v.notes.empty()) failAt(v.line, "voice '" + v.name + "' has no notes");
        for (const Note& n : v.notes) {
            if (v.wave == Wave::Noise && n.fromHz)
                failAt(n.line, "a noise voice takes no pitch (write 'note at ...' or 'x' in a seq)");
            if (v.wave != Wave::Noise && !n.fromHz)
                failAt(n.line, "a " + std::string(waveName(v.wave)) + " voice needs a pitch for every note");
        }
    }

    // Reset at each 'voice' line, whereas GlobalSeen lasts for the whole recipe.
    struct VoiceSeen {
        bool wave = false, envelope = false, vibrato = false, gain = false;
    };
    struct GlobalSeen {
        bool length = false, peak = false, fade = false;
    };

    std::string_view text_;
    const std::string& file_;
    int line_ = 0;
    std::string_view statementName_;
    bool open_ = false;
    VoiceSeen seen_;
    GlobalSeen global_;
    Recipe recipe_;
};

}  // namespace

Recipe parseRecipe(std::string_view text, const std::string& fileName) { return Parser(text, fileName).run(); }

Recipe loadRecipe(const std::filesystem::path& path) {
    // A recipe is a small text; a link to a device or a FIFO in its place is refused, not read for ever.
    const FileRead read = readGuarded(path, kMaxContentFileBytes);
    if (!read.ok()) throw RecipeError(path.string(), 0, "cannot read the recipe: " + read.error);
    // The tokens point into read.bytes, which stays alive until the Recipe is complete.
    return parseRecipe(read.bytes, path.string());
}

}  // namespace hotel::soundgen
