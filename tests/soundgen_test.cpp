// Tests of soundgen, the recipe synthesiser: pitch, timing, level, errors, and the game's own recipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "soundgen/cli.h"
#include "soundgen/parser.h"
#include "soundgen/pitch.h"
#include "soundgen/render.h"

namespace sg = hotel::soundgen;
namespace fs = std::filesystem;

namespace {

// Parses and renders in memory, with no file involved; "test.sound" is only the name that a parse
// error would carry.
std::vector<float> renderText(const std::string& text) { return sg::render(sg::parseRecipe(text, "test.sound")); }

// Rounds to the nearest sample instead of cutting off, so a product just under a whole number does
// not land one sample early. At 44100 samples a second, 0.2 s is sample 8820.
std::size_t at(double seconds) { return static_cast<std::size_t>(std::lround(seconds * sg::kSampleRate)); }

// Upward zero crossings between two times: about the dominant frequency times the span.
int risingCrossings(const std::vector<float>& s, double from, double to) {
    int count = 0;
    // Starts at sample 1 at the earliest, because each step looks back at the one before. The end
    // is held to the clip's length, so a span past the end just counts less.
    for (std::size_t i = std::max<std::size_t>(at(from), 1); i < at(to) && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++count;
    return count;
}

// Wants exact zeros over a half-open span, `to` itself left out. Unlike risingCrossings it does
// not clip the span, so both times must lie within the clip.
bool silent(const std::vector<float>& s, double from, double to) {
    return std::all_of(s.begin() + static_cast<long>(at(from)), s.begin() + static_cast<long>(at(to)),
                       [](float x) { return x == 0; });
}

// The largest distance from zero on either side; an empty clip gives 0.
float peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

}  // namespace

// A semitone is a factor of 2^(1/12), so A3 is half of A4, and C#4 and Db4 are the same pitch. C-1
// shows that the octave may be negative.
TEST(SoundgenPitch, NoteNamesFollowEqualTemperamentFromA440) {
    struct Case {
        const char* name;
        double hz;
    };
    for (const Case& c : {Case{"A4", 440.0}, Case{"A3", 220.0}, Case{"C4", 261.6256}, Case{"C#4", 277.1826},
                          Case{"Db4", 277.1826}, Case{"Bb3", 233.0819}, Case{"E5", 659.2551}, Case{"C-1", 8.1758}}) {
        auto hz = sg::noteFrequency(c.name);
        ASSERT_TRUE(hz) << c.name;
        EXPECT_NEAR(*hz, c.hz, 1e-3) << c.name;
    }
    // Covers an unknown letter, a missing octave, a lower-case letter, a two-digit octave, a bad
    // accidental, a fraction and an empty name.
    for (const char* bad : {"H4", "A", "a4", "A10", "C#", "Cx4", "A4.5", ""})
        EXPECT_FALSE(sg::noteFrequency(bad)) << bad;
}

TEST(SoundgenRender, EveryWaveSoundsAtItsNotesFrequencyForItsLength) {
    struct Case {
        const char* wave;
        const char* note;
        double hz;
    };
    // The counted span is 0.9 s, so A4 should cross about 440 * 0.9 = 396 times, give or take 2.
    // The last case gives the pitch as plain hertz instead of a note name.
    for (const Case& c : {Case{"sine", "A4", 440}, Case{"triangle", "A4", 440}, Case{"square", "C5", 523.25},
                          Case{"saw", "E4", 329.63}, Case{"sine", "880", 880}}) {
        const auto s = renderText(std::string("voice\nwave ") + c.wave + "\nnote " + c.note + " at 0 for 1\n");
        ASSERT_EQ(s.size(), 44100u) << c.wave;
        // Leave out the envelope's edges.
        EXPECT_NEAR(risingCrossings(s, 0.05, 0.95), c.hz * 0.9, 2) << c.wave << ' ' << c.note;
    }
}

TEST(SoundgenRender, SweepGlidesFromTheFirstPitchToTheSecond) {
    const auto s = renderText("voice\nnote 200 -> 800 at 0 for 1\n");
    // An exponential glide: 200 * 4^u Hz at the middle of each tenth.
    EXPECT_NEAR(risingCrossings(s, 0.0, 0.1), 200 * std::pow(4.0, 0.05) * 0.1, 2);
    // The pitch grows fourfold over the second, so the middle of the last tenth is near 746 Hz, or
    // about 75 crossings, against about 21 in the first tenth.
    EXPECT_NEAR(risingCrossings(s, 0.9, 1.0), 200 * std::pow(4.0, 0.95) * 0.1, 2);
}

TEST(SoundgenRender, FiltersShapeNoise) {
    // Puts the filter on a line of its own; an empty one leaves a blank line, which the parser has
    // to accept. The crossing rate stands in for brightness, as noise has no single pitch to
    // measure.
    auto rate = [](const std::string& filter) {
        return risingCrossings(renderText("voice\nwave noise\n" + filter + "\nnote at 0 for 1\n"), 0.1, 0.9);
    };
    const int white = rate("");
    const int low = rate("lowpass 300");
    const int high = rate("highpass 6000");
    EXPECT_LT(low * 4, white);
    // Without its lows the noise crosses zero even more often.
    EXPECT_GT(high, white);
}

// The expected peaks are decibels turned into amplitude: 10^(-6/20) is about 0.501 for the set
// level, and 0.708 without a setting matches -3 dB.
TEST(SoundgenRender, MixIsNormalisedToThePeakAndFadedAtBothEnds) {
    struct Case {
        const char* settings;
        double peak;
    };
    // Two voices that overlap from 0.1 to 0.5 s, one with a gain of 9, so the raw sum is far from
    // the wanted level and only scaling the whole mix can reach it.
    const std::string loud =
        "voice\nwave saw\ngain 9\nnote C3 at 0 for 0.5\n"
        "voice\nwave square\nnote G3 at 0.1 for 0.5\n";
    for (const Case& c : {Case{"", 0.708}, Case{"peak -6\n", 0.501}}) {
        const auto s = renderText(c.settings + loud);
        EXPECT_NEAR(peak(s), c.peak, 0.002) << c.settings;
        // These recipes set no fade, so the exact zeros at both ends come from the default one.
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
    }
}

// With a beat of 0.1 s, A4:2 fills 0.2 to 0.4, the rest -:4 runs to 0.8 and A5:2 ends at 1.0. The
// bell sounds at 0.5 to 0.6, inside that rest, so the two voices can be told apart by time alone.
// Fade and envelope edges are zero so that nothing blurs the borders.
TEST(SoundgenRender, SequencePlacesNotesAtTheirStartTimes) {
    const auto s = renderText(
        "fade 0\n"
        "voice tune\nenvelope 0 0 1 0\nseq at 0.2 beat 0.1 A4:2 -:4 A5:2\n"
        "voice bell\nenvelope 0 0 1 0\nnote C6 at 0.5 for 0.1\n");
    // The clip ends with its last note, and the indexes below rely on this length.
    ASSERT_EQ(s.size(), at(1.0));
    // The sine of a note starts at zero, so its first sound is one sample after its start.
    EXPECT_TRUE(silent(s, 0, 0.2 + 1.0 / sg::kSampleRate));
    EXPECT_NE(s[at(0.2) + 1], 0.0f);
    // Crossings are pitch times span: 440 * 0.2 = 88 here, then about 1046.5 * 0.1 for the bell
    // and 880 * 0.2 = 176 for A5.
    EXPECT_NEAR(risingCrossings(s, 0.2, 0.4), 88, 1);
    EXPECT_TRUE(silent(s, 0.4, 0.5));
    EXPECT_NEAR(risingCrossings(s, 0.5, 0.6), 104.6, 1);
    EXPECT_TRUE(silent(s, 0.6, 0.8));
    EXPECT_NEAR(risingCrossings(s, 0.8, 1.0), 176, 1);
}

TEST(SoundgenParser, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // Most faults carry the line they stand on. A voice without notes is reported at its own
    // `voice` line, although that shows only later, and a recipe without voices at its last line.
    // In the length case 10 + 55 = 65 s passes the 60 s limit. Comment lines count towards the
    // number.
    for (const Case& c : {
             Case{"note A4 at 0 for 1\n", 1, "belongs to a voice"},
             Case{"voice\nfrobnicate 3\n", 2, "unknown statement"},
             Case{"voice\n# C#4 is fine in a comment\nnote H4 at 0 for 1\n", 3, "'H4'"},
             Case{"voice\nenvelope 0.1 0.1 2 0.1\nnote A4 at 0 for 1\n", 2, "sustain"},
             Case{"voice\nnote A4 at 0\n", 2, "usage: note"},
             Case{"voice\nwave noise\nnote A4 at 0 for 1\n", 3, "noise voice takes no pitch"},
             Case{"voice\nwave saw\nseq at 0 beat 0.1 C4 x\n", 3, "needs a pitch"},
             Case{"voice\nwave sine\nwave saw\n", 3, "twice"},
             Case{"voice lonely\nwave sine\nvoice\nnote A4 at 0 for 1\n", 1, "has no notes"},
             Case{"voice\nnote A4 at 10 for 55\n", 2, "ends after 60 s"},
             Case{"# nothing here\n\n", 2, "no voices"},
         }) {
        // Reaching the line after the parse means the faulty recipe was accepted. An exception of
        // another type is not caught here and fails the test through gtest.
        try {
            sg::parseRecipe(c.text, "bad.sound");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const sg::RecipeError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with file and line.
            EXPECT_EQ(what.rfind("bad.sound:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

// Runs the command on real files. Each test works in a directory named after itself, so tests of
// this fixture do not meet each other's files.
class SoundgenCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("soundgen_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that was cut short may have left, since TearDown would not have run
        // then.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    int run(const fs::path& recipe, const fs::path& out) {
        // The arguments are views, so these strings must live until the command returns.
        const std::string r = recipe.string(), o = out.string();
        const std::vector<std::string_view> args{r, o};
        // Empties the messages first, so each check sees those of the latest run only.
        err_.str("");
        return sg::runSoundgen(args, err_);
    }

    fs::path dir_;
    std::ostringstream err_;
};

TEST_F(SoundgenCommand, WritesA16BitMonoWavAtTheRecipesLevel) {
    const fs::path out = dir_ / "beep.wav";
    ASSERT_EQ(run(write("beep.sound", "voice\nnote A4 at 0 for 0.5\n"), out), 0) << err_.str();
    std::ifstream in(out, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    // The header takes 44 bytes and each sample two: 0.5 s is 22050 samples, so 44144 bytes in
    // all. The fixed offsets below depend on this size.
    ASSERT_EQ(b.size(), 44u + 2 * at(0.5));
    // WAV numbers are little-endian, the low byte first; u32 joins two such halves the same way.
    auto u16 = [&](std::size_t i) { return b[i] | b[i + 1] << 8; };
    auto u32 = [&](std::size_t i) { return static_cast<std::uint32_t>(u16(i) | u16(i + 2) << 16); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);       // PCM
    EXPECT_EQ(u16(22), 1);       // mono
    EXPECT_EQ(u32(24), 44100u);  // rate
    EXPECT_EQ(u16(34), 16);      // bits
    EXPECT_EQ(u32(40), 2 * at(0.5));
    int top = 0;
    // The cast to int16_t brings back the sign, and widening to int before abs leaves room for the
    // magnitude of -32768.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        top = std::max(top, std::abs(static_cast<int>(static_cast<std::int16_t>(u16(i)))));
    // The default level of 0.708 of full scale is about 23199; the 40 allows for sampling and
    // rounding.
    EXPECT_NEAR(top, 0.708 * 32767, 40);
}

TEST_F(SoundgenCommand, AFaultyOrMissingRecipeWritesNothing) {
    const fs::path out = dir_ / "bad.wav";
    const fs::path bad = write("bad.sound", "voice\nwave sine\nnote A4 at 0 for oops\n");
    EXPECT_EQ(run(bad, out), 1);
    // The command's message names the recipe by the path it was given, then the line of the fault.
    EXPECT_EQ(err_.str().rfind(bad.string() + ":3: ", 0), 0u) << err_.str();
    EXPECT_EQ(run(dir_ / "missing.sound", out), 1);
    EXPECT_NE(err_.str().find("cannot read the recipe: it is not there"), std::string::npos) << err_.str();
    // One entry means that bad.sound is alone there: neither run left a WAV, not even a partial
    // one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "only the recipe";
}

// The game's clips: each asset id has a recipe or a voice, the lengths suit play, the music loops cleanly.
TEST(SoundgenContent, EveryClipTheGameUsesIsThereAndFitsItsUse) {
    const fs::path dir = fs::path(HOTEL_SOURCE_DIR) / "content" / "sounds";
    // Gathers ids from two places, recipe file names and voices.txt, before the list at the end is
    // checked against them.
    std::set<std::string> ids;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".sound") continue;
        const std::string id = entry.path().stem().string();
        ids.insert(id);
        // Loading throws on a faulty recipe, so this loop also proves that each recipe parses.
        const sg::Recipe recipe = sg::loadRecipe(entry.path());
        const double seconds = sg::clipSeconds(recipe);
        if (id == "music_loop") {
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 40.0);
            // A note cut off by the loop's end would click at every turn.
            for (const auto& v : recipe.voices)
                for (const auto& n : v.notes) EXPECT_LE(n.start + n.duration, seconds + 1e-9) << "line " << n.line;
        } else if (id.ends_with("_tune")) {
            // Tunes that a prop plays (the piano bench) are short pieces, not effects.
            EXPECT_GE(seconds, 2.0) << id;
            EXPECT_LE(seconds, 8.0) << id;
        } else {
            // Whatever is neither the music nor a `_tune` counts as an effect and must be short,
            // so a longer clip needs one of those names.
            EXPECT_GE(seconds, 0.1) << id;
            EXPECT_LE(seconds, 1.5) << id;
        }
    }
    // An id is the text before a line's first colon; blank lines, # lines and lines without a
    // colon are skipped. If the file cannot be opened, nothing is added and ids found only there
    // fail below.
    std::ifstream voices(dir / "voices.txt");
    for (std::string line; std::getline(voices, line);)
        if (auto colon = line.find(':'); !line.empty() && line[0] != '#' && colon != std::string::npos)
            ids.insert(line.substr(0, colon));

    // A clip id that the game starts to use has to be added here by hand, or its absence goes
    // unnoticed.
    for (const char* id :
         {"click", "whoosh", "pop", "door_open", "door_close", "lamp_switch", "beep", "locker_open", "locker_close",
          "cabin_open", "cabin_close", "phone_pickup", "phone_putdown", "fart", "fart1", "flush", "smash", "grid",
          "ball", "eating", "atm_key", "snoring", "withdraw", "shower", "piano1", "piano2", "piano3", "piano4",
          "drum", "music_loop", "mic0", "mic1", "mic2", "mic3", "mic4", "mic5", "mic6"})
        EXPECT_TRUE(ids.count(id)) << "no clip " << id;
}
