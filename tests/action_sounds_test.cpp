// A sound for every action: each action of the hotel's table, played through scripted input on the real
// scene, answers with its own clip; the ones the game's rules leave silent stay so with childFixes off.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
