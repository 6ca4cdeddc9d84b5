// A sound for every action: each action of the hotel's table, played through scripted input on the real
// scene, answers with its own clip; the ones the game's rules leave silent stay so with childFixes off.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <AL/al.h>
#include <gtest/gtest.h>

#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_decoders.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

constexpr const char* kToCorridor = "tap upStairsButton\nwait 1.1\ntap corridorButton\nwait 1.1\n";
constexpr const char* kGrid = "tap characterButton\nwait 0.6\n";

std::string toRoom(int n) {
    const std::string d = std::to_string(n);
    return std::string(kToCorridor) + "tap door" + d + "Button\nwait 0.2\ntap room" + d + "\nwait 1.1\n";
}

struct Action {
    const char* name;
    std::string script;  // from the reception, once the loading card has gone
    const char* clip;
    bool code;  // played by the game's code (childFixes), not by the content
};

void PrintTo(const Action& a, std::ostream* os) { *os << a.name; }

const Action kActions[] = {
    {"cuckoo", std::string(kToCorridor) + "wait 0.5\n", "cuckoo", true},
    {"trampoline", std::string(kToCorridor) + kGrid + "drag boy1 -> 1320 430 0.4\nwait 2\n", "boing", true},
    {"trumpet", toRoom(3) + kGrid + "drag man1 -> 300 480 0.4\nwait 1.5\ndrag trumpet -> man1 0.6\nwait 0.5\n",
     "trumpet_tune", false},
    {"guitar", toRoom(3) + kGrid + "drag man1 -> 300 480 0.4\nwait 1.5\ndrag guitar -> man1 0.6\nwait 0.5\n",
     "guitar_tune", false},
    {"violin", toRoom(3) + kGrid + "drag man1 -> 300 480 0.4\nwait 1.5\ndrag violin -> man1 0.6\nwait 0.5\n",
     "violin_tune", false},
    {"duck", toRoom(1) + "drag duck -> 600 400 0.4\nwait 1\n", "squeak", true},
    {"teddy", toRoom(2) + "drag teddy -> 600 400 0.4\nwait 1\n", "teddy", true},
    {"towel", toRoom(1) + "drag towel -> towelholder 0.6\nwait 1\n", "towel_hang", true},
    // The window shelf's apple onto the shelf's plate, and a cupcake from the counter straight down onto
    // the table's plate.
    {"plate", "tap upStairsButton\nwait 1.1\ndrag apple -> \"plate (2)\" 0.6\nwait 1.5\n", "plate_clink", true},
    {"counterCupcakeOnPlate", "tap upStairsButton\nwait 1.1\ndrag cupcake -> plate 0.6\nwait 1.5\n", "plate_clink",
     true},
    {"thumb", "tap thumbPad\nwait 0.2\n", "thumb", false},
    {"landing", std::string(kToCorridor) + kGrid + "drag boy1 -> 400 420 0.4\nwait 1.5\n", "landing", true},
};

class ActionSound : public ::testing::TestWithParam<Action> {
protected:
    bool played(bool childFixes) {
        Harness h("RestaurantScene");
        h->setSetting("childFixes", childFixes ? "on" : "off");
        h.advance(kHotelLoading);
        h.script(GetParam().script);
        const auto fx = h.effects();
        return std::find(fx.begin(), fx.end(), GetParam().clip) != fx.end();
    }
};

TEST_P(ActionSound, AnswersWithItsClip) { EXPECT_TRUE(played(true)); }

TEST_P(ActionSound, WithChildFixesOffOnlyTheContentsOwnSoundsPlay) { EXPECT_EQ(played(false), !GetParam().code); }

INSTANTIATE_TEST_SUITE_P(Hotel, ActionSound, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

// Every guest carries the sources of its three tunes, and a scene holds far more of them than a child
// plays: a clip is decoded the first time it is played, and that play is the whole of it.
TEST(ActionSound, AGuestsTuneIsDecodedWhenFirstPlayedAndPlaysWhole) {
    Harness h("RestaurantScene");
    ClipLibrary& clips = h->module<AudioModule>()->clips();
    auto pcmOf = [&](const std::string& id) {
        const auto file = clips.locate(id);
        return file ? decodeWav(*file).pcm : std::nullopt;
    };
    // The bytes of the clips played so far, decoded; the music is streamed from its file.
    auto playedBytes = [&] {
        const auto played = h.clips();
        std::size_t bytes = 0;
        for (const std::string& id : std::set<std::string>(played.begin(), played.end()))
            if (const auto pcm = pcmOf(id); pcm && pcm->samples.size() * 2 <= ClipLibrary::kStreamBytes)
                bytes += pcm->samples.size() * 2;
        return bytes;
    };
    h.advance(kHotelLoading);
    EXPECT_EQ(clips.decodedBytes(), playedBytes()) << "no tune is decoded before a guest plays it";

    h.script(toRoom(3) + kGrid + "drag man1 -> 300 480 0.4\nwait 1.5\ndrag guitar -> man1 0.6\nwait 0.5\n");
    AudioSource& source = *h.find("man1/guitar").get<AudioSource>();
    ASSERT_TRUE(source.isPlaying());
    EXPECT_EQ(clips.decodedBytes(), playedBytes()) << "the guitar's tune alone of the three";
    const auto tune = pcmOf("guitar_tune");
    ASSERT_TRUE(tune);
    const auto al = source.alState();
    ASSERT_TRUE(al && al->playing && al->buffer != 0);
    ALint bytes = 0, rate = 0, channels = 0, bits = 0;
    alGetBufferi(al->buffer, AL_SIZE, &bytes);
    alGetBufferi(al->buffer, AL_FREQUENCY, &rate);
    alGetBufferi(al->buffer, AL_CHANNELS, &channels);
    alGetBufferi(al->buffer, AL_BITS, &bits);
    EXPECT_EQ(static_cast<std::size_t>(bytes), tune->samples.size() * 2) << "every sample of its file";
    EXPECT_EQ(rate, tune->sampleRate);
    EXPECT_EQ(channels, tune->channels);
    EXPECT_EQ(bits, 16);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// The second bed stays silent, as the rules say.
TEST(ActionSound, TheSecondBedSnoresNot) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.script(toRoom(2) + kGrid + "drag girl1 -> \"bed (1)\" 0.5\nwait 2\n");
    const auto fx = h.effects();
    EXPECT_EQ(std::count(fx.begin(), fx.end(), "snoring"), 0);
}

}  // namespace
}  // namespace hotel::test
